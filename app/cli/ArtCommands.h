#pragma once

#include "editors/IndexedArt.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the commands on indexed art share with the others (sort --by usage --art).
namespace ArtCommands {

// The usage of the pictures the arguments give (files, or folders of PNG, BMP and GIF pictures),
// counted on `jobs` threads; a picture that cannot be read is reported and counted in failed, and
// then there is no usage, nor when there are no pictures.
std::optional<IndexedArt::Usage> usageOf(
    const QStringList &arguments, bool recursive, int jobs, const QString &doing, int &failed);

} // namespace ArtCommands
