/*
 * Builds file results and words them for the user. The factories record the operation, path and
 * cause, with written() translating a safe save's status into a cause. sentence() then chooses the
 * wording by operation first and by cause second, passing exports and plain writes to their own
 * helpers. Where no cause has wording of its own, the text comes from the stored errno through a
 * rebuilt SafeSave::Result, with a general phrase for when that gives nothing.
 */
#include "base/FileResult.h"

#include "base/NumberText.h"
#include "base/PosixName.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// The window names files as the user reads them: bytes that are no UTF-8 as \xNN.
QString shown(const QString &path)
{
    return PosixName::shown(path);
}

// The safe save's own words for the errno a result carries.
SafeSave::Result systemResult(const FileResult &r)
{
    // Only the error code and target are filled in; the status keeps its default, so use the
    // rebuilt result for its texts, not to judge success.
    SafeSave::Result saved;
    saved.errorCode = r.errorCode;
    saved.target = r.path;
    return saved;
}

// Why an export could not be written, as the end of its sentence.
QString exportCause(const FileResult &r)
{
    switch (r.cause) {
    case FileResult::Cause::ReadOnly:
        return QCoreApplication::translate("FileResult", "the file is read-only");
    case FileResult::Cause::NotAFile:
        return QCoreApplication::translate("FileResult", "it is not a regular file");
    // Every other cause, Busy included, is described by its error code below.
    default:
        break;
    }
    const QString text = systemResult(r).errorText();
    return text.isEmpty() ? QCoreApplication::translate("FileResult", "the file cannot be written") : text;
}

QString exportSentence(const FileResult &r)
{
    switch (r.cause) {
    case FileResult::Cause::NotANumber: {
        // QT_TRANSLATE_NOOP only marks the literals for extraction. The array holds the source
        // texts, and the translation is looked up on each call, so it follows the translator
        // installed at that time.
        static const char *const messages[] = {
            QT_TRANSLATE_NOOP(
                "FileResult",
                "%1 was not exported: the red value \"%2\" of entry %3 is not a number from 0 to "
                "255."),
            QT_TRANSLATE_NOOP(
                "FileResult",
                "%1 was not exported: the green value \"%2\" of entry %3 is not a number from 0 "
                "to 255."),
            QT_TRANSLATE_NOOP("FileResult",
                              "%1 was not exported: the blue value \"%2\" of entry %3 is not a number from 0 "
                              "to 255."),
        };
        // The clamp keeps an unexpected channel inside the three messages. Channel 1 with detail
        // "300" and entry 12 gives the green sentence. Passing all the texts to one arg() call
        // matters: a "%2" inside the path or the cell's text is then not taken for a placeholder.
        return QCoreApplication::translate("FileResult", messages[std::clamp(r.channel, 0, 2)])
            .arg(r.path, r.detail, QString::number(r.entry));
    }
    case FileResult::Cause::NoFormat:
        return QCoreApplication::translate(
                   "FileResult",
                   "%1 was not exported: choose a name ending in .gpl, .pal, .act, .hex, .png or .dat.")
            .arg(r.path);
    default:
        return QCoreApplication::translate("FileResult", "Error exporting %1: %2.").arg(r.path, exportCause(r));
    }
}

// A command line output and a remapped picture: "PATH: not written: why."
QString writeSentence(const FileResult &r)
{
    QString cause;
    // Most cases only choose the reason that the shared sentence at the end wraps. Busy returns at
    // once because its sentence is complete without one.
    switch (r.cause) {
    case FileResult::Cause::Busy:
        return QCoreApplication::translate("FileResult", "%1 is being written by another program").arg(r.path);
    case FileResult::Cause::ReadOnly:
        cause = QCoreApplication::translate("FileResult", "the file is read-only");
        break;
    case FileResult::Cause::NotAFile:
        cause = QCoreApplication::translate("FileResult", "not a file");
        break;
    case FileResult::Cause::NotANumber:
        cause = QCoreApplication::translate("FileResult", "an entry holds no colour value");
        break;
    case FileResult::Cause::NoFormat:
        cause = QCoreApplication::translate("FileResult", "a remapped picture is saved as .png or .bmp");
        break;
    case FileResult::Cause::NotEncoded:
        cause = QCoreApplication::translate("FileResult", "the picture could not be encoded");
        break;
    default:
        // The error text can be empty, for instance when no errno applies, and the sentence would
        // then end without a reason.
        cause = systemResult(r).errorText();
        if (cause.isEmpty())
            cause = QCoreApplication::translate("FileResult", "the write failed");
    }
    return QCoreApplication::translate("FileResult", "%1: not written: %2.").arg(r.path, cause);
}

} // namespace

// The cause keeps its default, None, so the result counts as ok() until a caller changes it.
FileResult FileResult::done(Operation operation, const QString &path)
{
    FileResult result;
    result.operation = operation;
    result.path = path;
    return result;
}

// Length, entry, channel and error code keep their defaults. A caller reporting WrongLength or
// NotANumber must set the matching fields on the returned result, since the sentences quote them.
FileResult FileResult::failed(Operation operation, const QString &path, Cause cause, const QString &detail)
{
    FileResult result = done(operation, path);
    result.cause = cause;
    result.detail = detail;
    return result;
}

FileResult FileResult::written(Operation operation, const QString &path, const SafeSave::Result &saved)
{
    FileResult result = done(operation, path);
    // Copied before the status is looked at, so the errno survives for every outcome.
    result.errorCode = saved.errorCode;
    // There is no default case: a status added to SafeSave without a case here would leave the
    // cause at None and read as success.
    switch (saved.status) {
    case SafeSave::Status::Ok:
        break;
    case SafeSave::Status::ReadOnly:
        result.cause = Cause::ReadOnly;
        break;
    case SafeSave::Status::NotAFile:
        result.cause = Cause::NotAFile;
        break;
    case SafeSave::Status::Failed:
        // A failed save is split in two, so that a file held by another writer gets its own
        // sentence in writeSentence() instead of an errno text.
        result.cause = saved.busy() ? Cause::Busy : Cause::System;
        break;
    }
    return result;
}

QString sentence(const FileResult &r)
{
    if (r.ok())
        return {};
    switch (r.operation) {
    case FileResult::Operation::Open:
        // Only the wrong length has its own wording; any other cause of a failed open gives the
        // general reading error.
        if (r.cause == FileResult::Cause::WrongLength)
            return QCoreApplication::translate(
                       "FileResult",
                       "The file length of %1 is %2 bytes. This is not a 1024 byte palette file.")
                .arg(shown(r.path), NumberText::text(r.length));
        return QCoreApplication::translate("FileResult", "Error reading %1").arg(shown(r.path));
    case FileResult::Operation::Save: {
        // Whatever stopped it, the same words, and the system's cause after them where there is one.
        QString text = QCoreApplication::translate(
                           "FileResult",
                           "Error saving %1. Check that file properties are not set to read-only.")
                           .arg(shown(r.path));
        // The cause is appended as a separate sentence after a space, and left off when it is
        // empty, so no trailing blank remains.
        const QString cause = systemResult(r).cause();
        if (!cause.isEmpty())
            text += u' ' + cause;
        return text;
    }
    case FileResult::Operation::Import:
        if (r.cause == FileResult::Cause::NoColours)
            return QCoreApplication::translate("FileResult", "%1: the file holds no colours.").arg(r.path);
        // A reader's own sentence is returned unchanged, without the path being added, so it has
        // to name the file itself if the user is to see which one failed.
        return r.detail.isEmpty()
                   ? QCoreApplication::translate("FileResult", "Error reading %1").arg(shown(r.path))
                   : r.detail;
    case FileResult::Operation::Export:
        return exportSentence(r);
    case FileResult::Operation::Write:
        return writeSentence(r);
    }
    // Reached only by a value outside the enumerators, as each case above returns.
    return {};
}
