#ifndef FAROVI_BUSY_CURSOR_H
#define FAROVI_BUSY_CURSOR_H

// The busy pointer over the whole application while the front end works
// without a dialog (writing or cutting a large KML file), from construction
// to End or destruction, whichever comes first. Nests.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

    void End();

private:
    bool active = true;
};

// The normal pointer while a dialog waits for the user, even inside a
// BusyCursor: a message about a failed write must not look busy.
class NormalCursor {
public:
    NormalCursor();
    ~NormalCursor();
    NormalCursor(const NormalCursor&) = delete;
    NormalCursor& operator=(const NormalCursor&) = delete;

private:
    bool active = false;
};

#endif
