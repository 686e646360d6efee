#include "ui/qt/files_icon.hpp"

#include <QIconEngine>
#include <QPainter>

namespace nuvra::ui::qt {

namespace {

class FilesIcon : public QIconEngine {
  public:
    explicit FilesIcon(QStringList files) : files_(std::move(files)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return files_.isEmpty(); }
    QString key() const override { return QStringLiteral("nuvra_files"); }
    QIconEngine* clone() const override { return new FilesIcon(files_); }

  private:
    const QIcon& icon() {
        if (!read_) {
            for (const QString& file : files_) read_icon_.addFile(file);
            read_ = true;
        }
        return read_icon_;
    }

    QStringList files_;
    QIcon read_icon_;
    bool read_ = false;
};

}  // namespace

QIcon icon_from_files(const QStringList& files) { return QIcon(new FilesIcon(files)); }

}  // namespace nuvra::ui::qt
