// Open files kept apart per thread: a thread that opens and closes very many files in a row can
// keep them in a table of its own, where its opens and closes wait on no other thread's.
#pragma once

namespace parvenel {

// Gives the calling thread a table of open files of its own, empty. The files it opens from then
// on are known to it alone: no other thread can read or close them, whoever holds their File,
// and those still open when it ends are closed. Called before the thread holds any File, whose
// number would name nothing in the new table. Linux otherwise keeps one table per process, which
// every open and close locks; elsewhere, or where the system refuses, nothing changes.
void KeepOpenFilesOfThisThreadApart();

}  // namespace parvenel
