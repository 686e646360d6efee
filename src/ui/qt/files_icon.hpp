#pragma once
// An icon made of picture files that are read only when a picture of it is
// first wanted: a window icon is drawn by the desktop, if at all, once the
// window is up, and a start need not decode pictures no one may ask for.
//
// Owns the file names and, once read, the pictures. Promises what an icon
// made with QIcon::addFile of the same files gives, sizes and pictures alike.
#include <QIcon>
#include <QStringList>

namespace nuvra::ui::qt {

QIcon icon_from_files(const QStringList& files);

}  // namespace nuvra::ui::qt
