// The window's open and save dialogs: what they offer and what they remember between uses. Both
// ask the desktop layer, so tests answer them with the fake desktop.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace parvenel::ui {

class Desktop;

// Qt name filters from "description|pattern|description|pattern..." pairs: "文本文件(*.txt)|*.txt"
// gives "文本文件(*.txt)"; a description that does not end in its pattern gets " (pattern)".
QStringList NameFiltersOf(const QString& pairs);

class OpenFileDialog : public QObject {
  Q_OBJECT

 public:
  // `filterPairs` as for NameFiltersOf; `filterIndex` (from 1) is the filter chosen the first time.
  OpenFileDialog(Desktop& desktop, const QString& filterPairs, int filterIndex, QObject* parent);

  // Shows the dialog with the last confirmed filter and file name. True when the user confirmed a
  // name, which FileName() then returns; a cancel leaves the memory as it was.
  bool Execute();
  const QString& FileName() const { return fileName_; }

 private:
  Desktop& desktop_;
  QStringList nameFilters_;
  QString selectedFilter_;
  QString fileName_;
};

class SaveFileDialog : public QObject {
  Q_OBJECT

 public:
  SaveFileDialog(Desktop& desktop, QObject* parent);

  // Shows the dialog. True when the user confirmed a name, which FileName() then returns.
  bool Execute();
  const QString& FileName() const { return fileName_; }

 private:
  Desktop& desktop_;
  QString fileName_;
};

}  // namespace parvenel::ui
