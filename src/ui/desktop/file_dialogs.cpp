#include "ui/desktop/file_dialogs.h"

#include "ui/desktop/desktop.h"

namespace parvenel::ui {

QStringList NameFiltersOf(const QString& pairs) {
  const QStringList parts = pairs.split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString& description = parts[i];
    const QString pattern = QStringLiteral("(%1)").arg(parts[i + 1]);
    // Qt takes the patterns from the filter's last parenthesis, so a description that already
    // ends with them is a complete filter.
    filters << (description.endsWith(pattern) ? description : description + ' ' + pattern);
  }
  return filters;
}

OpenFileDialog::OpenFileDialog(Desktop& desktop, const QString& filterPairs, int filterIndex,
                               QObject* parent)
    : QObject(parent),
      desktop_(desktop),
      nameFilters_(NameFiltersOf(filterPairs)),
      selectedFilter_(nameFilters_.value(filterIndex - 1)) {}

bool OpenFileDialog::Execute() {
  const OpenFileChoice choice = desktop_.ChooseOpenFile(nameFilters_, selectedFilter_, fileName_);
  if (choice.FileName.isEmpty()) return false;
  fileName_ = choice.FileName;
  selectedFilter_ = choice.NameFilter;
  return true;
}

SaveFileDialog::SaveFileDialog(Desktop& desktop, QObject* parent)
    : QObject(parent), desktop_(desktop) {}

bool SaveFileDialog::Execute() {
  const QString chosen = desktop_.ChooseSaveFile();
  if (chosen.isEmpty()) return false;
  fileName_ = chosen;
  return true;
}

}  // namespace parvenel::ui
