// A file manager's part in the end-to-end tests: a small window that starts a drag of the files
// named on its command line when the left button is pressed in it, offering a copy, a move and a
// link as file managers do. The names are taken as bytes and sent percent-encoded, whatever they
// are. Prints "accepted" once the target under the pointer accepts the drag, so that the button is
// released only then, and the action the target answered ("copy", "move", "link" or "none") once
// dropped; then goes on serving the drag's data, which the target fetches after the drop, for a
// while.
#include <QApplication>
#include <QByteArray>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <utility>

namespace {

constexpr std::chrono::seconds kServingAfterDrop{20};

class DragSource : public QWidget {
 public:
  explicit DragSource(QList<QUrl> files) : files_(std::move(files)) {
    setWindowTitle(QStringLiteral("drag-source"));
    resize(160, 120);
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    auto* data = new QMimeData;
    data->setUrls(files_);
    // Kept: the drop's data is read from it after exec() has returned.
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    connect(drag, &QDrag::actionChanged, this, [this](Qt::DropAction action) {
      if (action == Qt::IgnoreAction || accepted_) return;
      accepted_ = true;
      std::printf("accepted\n");
      std::fflush(stdout);
    });
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
    std::printf("%s\n", action == Qt::CopyAction   ? "copy"
                        : action == Qt::MoveAction ? "move"
                        : action == Qt::LinkAction ? "link"
                                                   : "none");
    std::fflush(stdout);
    // Out of the way of the next drag's source.
    hide();
    QTimer::singleShot(kServingAfterDrop, qApp, &QCoreApplication::quit);
  }

 private:
  QList<QUrl> files_;
  bool accepted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // It hides once dropped and still serves the drop.
  application.setQuitOnLastWindowClosed(false);
  QList<QUrl> files;
  for (int i = 1; i < argc; ++i) {
    const QByteArray encoded = QByteArray(argv[i]).toPercentEncoding("/");
    files << QUrl(QStringLiteral("file://") + QString::fromLatin1(encoded));
  }
  DragSource source(files);
  // Beside the program's window, which the window manager centres on the screen.
  source.move(820, 620);
  source.show();
  return application.exec();
}
