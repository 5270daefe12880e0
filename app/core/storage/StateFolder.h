#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// A folder of the program's own state, held open by its descriptor. Every file in it is reached
// relative to that descriptor and never through a link, so a link planted in the folder, or the
// folder's name swapped for one after it was checked, leads nowhere else. Only regular files are
// read, written, moved or removed.
//
// A folder is used only when it is the user's own, a real folder (no link) and writable by nobody
// else; a folder it has to create gets mode 700.
class StateFolder
{
public:
    enum class Refusal {
        None,
        Link,             // the name is a symbolic link
        NotOwned,         // another user owns it
        WritableByOthers, // group or others may write to it
        Failed,           // it could not be made or opened; errorCode holds why
    };

    StateFolder() = default;
    ~StateFolder();
    StateFolder(const StateFolder &) = delete;
    StateFolder &operator=(const StateFolder &) = delete;
    StateFolder(StateFolder &&other) noexcept;
    StateFolder &operator=(StateFolder &&other) noexcept;

    // Opens the folder at path, making it and any missing parents (mode 700) first.
    static StateFolder open(const QString &path);
    // Opens (and makes) the folder name inside parent.
    static StateFolder open(const StateFolder &parent, const QString &name);

    bool isOpen() const { return m_fd >= 0; }
    Refusal refusal() const { return m_refusal; }
    int errorCode() const { return m_error; }
    QString path() const { return m_path; }
    QString filePath(const QString &name) const { return m_path + u'/' + name; }
    int descriptor() const { return m_fd; }

    // The regular files in the folder (links, folders and the like left out), by name.
    QStringList files() const;
    bool isFile(const QString &name) const;
    // True when anything at all has the name, a dangling link included.
    bool exists(const QString &name) const;
    std::optional<QDateTime> modified(const QString &name) const;

    // A regular file's bytes; nothing when it is missing, no regular file or larger than maxSize.
    std::optional<QByteArray> read(const QString &name, qint64 maxSize) const;
    // Writes a file whole: a hidden temporary file written and synced, then renamed over the name.
    // Refused when the name is anything but a regular file. Returns 0, or the errno of the failure.
    int write(const QString &name, const QByteArray &bytes) const;
    // Removes a regular file; anything else under the name is left alone.
    bool remove(const QString &name) const;
    // Moves a regular file into another open folder, never over an existing name.
    bool move(const QString &name, const StateFolder &to, const QString &toName) const;

    // A lock file of the folder's, opened (made when create) without following links: its
    // descriptor, -1 when it cannot be opened.
    int openLock(const QString &name, bool create) const;

    // The hidden name a write of name uses while it runs.
    static QString temporaryName(const QString &name);

private:
    void close();
    // Takes a folder descriptor just opened (or the failed open's -1) after the owner and mode check.
    void adopt(int fd);

    int m_fd = -1;
    QString m_path;
    Refusal m_refusal = Refusal::Failed;
    int m_error = 0;
};
