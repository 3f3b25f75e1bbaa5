#ifndef FAROVI_WORKING_FILES_H
#define FAROVI_WORKING_FILES_H

// The files that Farovi works on in the working folder, besides the
// category files and its lock (kFolderLockName). Each goes through
// ResolveFileName (platform/file_names.h) before use.
inline constexpr char kDatabaseFile[] = "igo.db";
// The KML file that the converter reads and writes.
inline constexpr char kToolKmlFile[] = "igo.kml";
// The name that Farovi gives the KML file that it makes when there is none.
inline constexpr char kNewKmlFile[] = "iGO.kml";
// The copy that a cut or a rewrite of the KML file is made in, before it
// takes the file's place.
inline constexpr char kScratchFile[] = "lixo.kml";

#endif
