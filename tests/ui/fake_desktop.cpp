#include "fake_desktop.h"

namespace parvenel::test_support {

namespace {

template <typename Answer>
Answer TakeNext(std::deque<Answer>& answers) {
  if (answers.empty()) return Answer{};
  Answer next = answers.front();
  answers.pop_front();
  return next;
}

}  // namespace

void FakeDesktop::SetNextOpenFileName(const QString& fileName, const QString& nameFilter) {
  openAnswers_.push_back({fileName, nameFilter});
}

void FakeDesktop::SetNextSaveFileName(const QString& fileName) { saveAnswers_.push_back(fileName); }

void FakeDesktop::SetNextFolder(const QString& folder) { folderAnswers_.push_back(folder); }

void FakeDesktop::ShowMessage(const QString& text, const QString& caption, MessageIcon icon) {
  Messages.push_back({text, caption, icon});
}

ui::OpenFileChoice FakeDesktop::ChooseOpenFile(const QStringList& nameFilters,
                                               const QString& selectedFilter,
                                               const QString& fileName) {
  OpenRequests.push_back({nameFilters, selectedFilter, fileName});
  ui::OpenFileChoice answer = TakeNext(openAnswers_);
  if (answer.NameFilter.isEmpty()) answer.NameFilter = selectedFilter;
  return answer;
}

QString FakeDesktop::ChooseSaveFile() {
  ++SaveRequests;
  return TakeNext(saveAnswers_);
}

QString FakeDesktop::ChooseFolder(const QString& instruction) {
  FolderInstructions << instruction;
  return TakeNext(folderAnswers_);
}

void FakeDesktop::OpenAddress(const QString& address) { OpenedAddresses << address; }

void FakeDesktop::SetClipboardText(const QString& text) { ClipboardTexts << text; }

}  // namespace parvenel::test_support
