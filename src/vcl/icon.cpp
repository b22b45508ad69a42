// An icon engine over image files named by their sizes, decoding each file on first use: a
// window icon at six sizes costs its decoding only when the desktop asks for the sizes.
#include "vcl/icon.h"

#include <QDir>
#include <QFileInfo>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <algorithm>
#include <memory>
#include <vector>

namespace vcl {

namespace {
// Reads an image as the format its suffix names. Left to detect the format, Qt would load every
// image plugin to ask whether it knows it first, which costs more than decoding a small icon.
QPixmap Read(const QString& path) {
  QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
  reader.setAutoDetectImageFormat(false);
  return QPixmap::fromImage(reader.read());
}

class FolderIconEngine final : public QIconEngine {
 public:
  struct File {
    int size;
    QString path;
    QPixmap pixmap;  // null until first needed
  };
  // Shared between the copies QIcon makes of its engine, so each file is decoded once.
  using Files = std::shared_ptr<std::vector<File>>;

  explicit FolderIconEngine(Files files) : files_(std::move(files)) {}

  QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
    File* file = Serving(size);
    if (!file) return {};
    if (file->pixmap.isNull()) file->pixmap = Read(file->path);
    if (file->size <= size.width() && file->size <= size.height()) return file->pixmap;
    return file->pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
  }
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    const File* file = Serving(size);
    if (!file) return {};
    const int side = std::min({file->size, size.width(), size.height()});
    return {side, side};
  }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> sizes;
    for (const File& file : *files_) sizes.append(QSize(file.size, file.size));
    return sizes;
  }
  QIconEngine* clone() const override { return new FolderIconEngine(files_); }
  QString key() const override { return QStringLiteral("vcl-folder"); }
  bool isNull() override { return files_->empty(); }

 private:
  // The smallest file at least as large as `size`, else the largest; the files are sorted.
  File* Serving(const QSize& size) {
    if (files_->empty()) return nullptr;
    const int side = std::max(size.width(), size.height());
    const auto found = std::find_if(files_->begin(), files_->end(),
                                    [&](const File& file) { return file.size >= side; });
    return found == files_->end() ? &files_->back() : &*found;
  }

  Files files_;
};
}  // namespace

QIcon IconFromFolder(const QString& folder) {
  auto files = std::make_shared<std::vector<FolderIconEngine::File>>();
  const QDir dir(folder);
  for (const QString& name : dir.entryList(QDir::Files)) {
    bool number = false;
    const int size = QFileInfo(name).baseName().toInt(&number);
    if (number && size > 0) files->push_back({size, dir.filePath(name), {}});
  }
  std::sort(files->begin(), files->end(),
            [](const auto& a, const auto& b) { return a.size < b.size; });
  return QIcon(new FolderIconEngine(std::move(files)));
}

}  // namespace vcl
