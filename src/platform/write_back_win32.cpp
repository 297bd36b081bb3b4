#include "platform/write_back.h"

namespace parvenel {

bool SyncFileSystem(const File&) { return false; }

WriteBack::WriteBack(File& file, Cache cache) : file_(&file), drop_(cache == Cache::kDrop) {}

void WriteBack::Wrote(int64_t) {}

void WriteBack::Finish() { file_->Sync(); }

void WriteBack::FinishSynced() { file_->Sync(); }

}  // namespace parvenel
