// What a reader of very many files tells the system, which then serves it faster: where its
// threads keep their open files, and which files it reads from front to back.
#pragma once

#include "platform/files.h"

namespace parvenel {

// Gives the calling thread a table of open files of its own, empty, so that a thread that opens
// and closes very many files in a row waits on no other thread's opens and closes. The files it
// opens from then on are known to it alone: no other thread can read or close them, whoever holds
// their File, and those still open when it ends are closed. Called before the thread holds any
// File, whose number would name nothing in the new table. Linux otherwise keeps one table per
// process, which every open and close locks; elsewhere, or where the system refuses, nothing
// changes.
void KeepOpenFilesOfThisThreadApart();

// Tells the system that the file will be read from its start to its end, so that it reads further
// ahead of each read (a disk is then read in longer runs). OpenRead tells it at the open already.
void ReadsFrontToBack(const File& file);

}  // namespace parvenel
