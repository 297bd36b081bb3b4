#include "platform/write_back.h"

namespace parvenel {

WriteBack::WriteBack(File& file, Cache cache) : file_(&file), drop_(cache == Cache::kDrop) {}

void WriteBack::Wrote(int64_t) {}

void WriteBack::Finish() { file_->Sync(); }

}  // namespace parvenel
