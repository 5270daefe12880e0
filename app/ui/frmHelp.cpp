/*
 * Shows a plain text file read-only, searches it and can pass it on to the desktop's text editor.
 * A successful load fills the view, fits the window's width to the longest line and remembers the
 * path, which openInEditor uses later. Buttons, Return and the shortcut keys for next and previous
 * all end in find, which searches from the text cursor, so a match left selected is the starting
 * point of the next search.
 */
#include "frmHelp.h"

#include "base/Dialogs.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStringDecoder>
#include <QToolButton>

#include <algorithm>
#include <QVBoxLayout>

namespace {

// The help file is plain text of the desktop's day (UTF-8) or of the game's (an 8-bit code page);
// what is not valid UTF-8 is read as Latin-1, which never fails.
QString decodeText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    // Decoding happens as the result is converted to a QString, so hasError has an answer only
    // after this line. One bad sequence is enough to read the whole text again: a byte 0xE9
    // followed by a space is not valid UTF-8, and Latin-1 makes it é.
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    return text;
}

} // namespace

frmHelp::frmHelp(Dialogs &dialogs, QWidget *parent)
    : QDialog(parent)
    , m_dialogs(dialogs)
    , m_opener([](const QUrl &url) { return QDesktopServices::openUrl(url); })
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(tr("Terravane Palette Editor Help"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("txtHelp"));
    m_text->setReadOnly(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_text->setAccessibleName(tr("Help text"));

    auto *findLabel = new QLabel(tr("&Find:"), this);
    findLabel->setObjectName(QStringLiteral("lblFind"));
    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("txtFind"));
    m_find->setClearButtonEnabled(true);
    findLabel->setBuddy(m_find);
    m_find->setAccessibleName(tr("Find"));
    // The clear button is a child tool button that exists only once setClearButtonEnabled has made
    // it, so this has to come after that call.
    for (QToolButton *clear : m_find->findChildren<QToolButton *>())
        clear->setAccessibleName(tr("Clear"));
    auto *next = new QPushButton(tr("&Next"), this);
    next->setObjectName(QStringLiteral("cmdFindNext"));
    auto *previous = new QPushButton(tr("&Previous"), this);
    previous->setObjectName(QStringLiteral("cmdFindPrevious"));
    m_findResult = new QLabel(this);
    m_findResult->setObjectName(QStringLiteral("lblFindResult"));
    m_findResult->setAccessibleName(tr("Search result"));

    auto *open = new QPushButton(tr("Open in Text &Editor"), this);
    open->setObjectName(QStringLiteral("cmdOpenInEditor"));
    auto *close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    // Push buttons in a dialog are auto-default, so Return in the search box would also press one
    // of them besides starting the search.
    for (QPushButton *button : {next, previous, open, close})
        button->setAutoDefault(false);

    connect(m_find, &QLineEdit::returnPressed, this, &frmHelp::findNext);
    connect(m_find, &QLineEdit::textEdited, this, [this] { m_findResult->clear(); });
    connect(next, &QPushButton::clicked, this, &frmHelp::findNext);
    connect(previous, &QPushButton::clicked, this, &frmHelp::findPrevious);
    connect(open, &QPushButton::clicked, this, &frmHelp::openInEditor);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    // The keys every reader knows: Ctrl+F to search, F3 and Shift+F3 for the next and previous place.
    auto *focusFind = new QAction(this);
    focusFind->setShortcuts(QKeySequence::Find);
    connect(focusFind, &QAction::triggered, this, [this] {
        m_find->setFocus(Qt::ShortcutFocusReason);
        m_find->selectAll();
    });
    auto *findNextKey = new QAction(this);
    findNextKey->setShortcuts(QKeySequence::FindNext);
    connect(findNextKey, &QAction::triggered, this, &frmHelp::findNext);
    auto *findPreviousKey = new QAction(this);
    findPreviousKey->setShortcuts(QKeySequence::FindPrevious);
    connect(findPreviousKey, &QAction::triggered, this, &frmHelp::findPrevious);
    addActions({focusFind, findNextKey, findPreviousKey});

    auto *findRow = new QHBoxLayout;
    findRow->addWidget(findLabel);
    findRow->addWidget(m_find, 1);
    findRow->addWidget(next);
    findRow->addWidget(previous);
    findRow->addWidget(m_findResult);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(open);
    buttonRow->addStretch(1);
    buttonRow->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(findRow);
    layout->addWidget(m_text, 1);
    layout->addLayout(buttonRow);

    resize(760, 560);
}

// When the file cannot be opened, the text, the path and the search result stay as they were. The
// path is stored only on success, so openInEditor opens the file that is on show.
bool frmHelp::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    m_text->setPlainText(decodeText(file.readAll()));
    fitWidthToText();
    m_path = path;
    m_findResult->clear();
    return true;
}

// Makes the window as wide as the longest line plus what lies beside it: document margin and frame
// on both sides, scroll bar, layout margins and one spare character. The height stays.
void frmHelp::fitWidthToText()
{
    const QFontMetrics metrics(m_text->font());
    int widest = 0;
    for (const QString &line : m_text->toPlainText().split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const QMargins margins = layout()->contentsMargins();
    const int wanted = widest + int(2 * m_text->document()->documentMargin()) + 2 * m_text->frameWidth()
                       + m_text->verticalScrollBar()->sizeHint().width() + margins.left() + margins.right()
                       + metrics.averageCharWidth();
    // The whole width of the screen would hide the program behind; beyond that the reader scrolls.
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // On a screen 1920 pixels wide the limit is 1728: a text that wants 900 gets 900, one that
    // wants 2000 gets 1728. With no screen known there is no limit. The minimum size hint wins
    // over both.
    const int limit = screen ? screen->availableGeometry().width() * 9 / 10 : wanted;
    resize(std::max(std::min(wanted, limit), minimumSizeHint().width()), height());
}

bool frmHelp::findNext()
{
    return find(false);
}

bool frmHelp::findPrevious()
{
    return find(true);
}

// Searches without regard to case from the cursor on, then once more from the far end. A sole
// match that is already selected is found again this way and returns true. An empty search text
// returns false without a message.
bool frmHelp::find(bool backward)
{
    const QString what = m_find->text();
    m_findResult->clear();
    if (what.isEmpty())
        return false;
    const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward
                                                    : QTextDocument::FindFlags();
    if (m_text->find(what, flags))
        return true;
    // Round the end: start again from the other end, as readers expect.
    const QTextCursor kept = m_text->textCursor();
    QTextCursor from = kept;
    from.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
    // The widget searches from its own cursor, so the wrap has to move it for real; if the second
    // search fails too, kept puts the reader's place and selection back.
    m_text->setTextCursor(from);
    if (m_text->find(what, flags))
        return true;
    m_text->setTextCursor(kept);
    m_findResult->setText(tr("Not found"));
    return false;
}

// Does nothing until a load has succeeded, as there is no path before that. The user gets a
// message only when the opener reports failure.
void frmHelp::openInEditor()
{
    if (m_path.isEmpty())
        return;
    if (!m_opener(QUrl::fromLocalFile(m_path))) {
        m_dialogs.message(Dialogs::Icon::Warning,
                          tr("Terravane Palette Editor"),
                          tr("No text editor could be started for %1. The help stays in this window.")
                              .arg(QDir::toNativeSeparators(m_path)));
    }
}
