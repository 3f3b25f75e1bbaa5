#ifndef LUMTRA_PLATFORM_PROCESS_SETUP_H
#define LUMTRA_PLATFORM_PROCESS_SETUP_H

// Settings of the process that the C runtimes differ in. Both are called
// before the first allocation or output they concern.

// Lets the memory allocator merge each small freed chunk at once (glibc; a
// no-op elsewhere). A command holds up to millions of small records and tree
// nodes at once and frees them all at its end; glibc's fast bins defer the
// merging of such chunks to one pass over all of them, which then costs more
// than merging each chunk as it is freed: a third of the CPU time of a large
// encode. Only the allocator's bookkeeping changes.
void TuneAllocator();

// Makes every line printed to stdout reach it as soon as it ends. The front
// end shows the progress lines while the tool runs; through a pipe stdout
// would otherwise be fully buffered and they would come at the end.
void ShowOutputLinesAsPrinted();

#endif
