// A long seeded run of random editing on the palette document, as a user with every command at hand
// might do it: keys in any value cell (rows added past the palette included), Cut, Copy, Paste, Undo,
// Edit Colour, Replace All, the tribe dialog, New, Open and Save. After every command each palette
// row it touched must still save, and every saved file must hold exactly the grid's colours.
//
// The seed is fixed so a failure repeats; TPE_RANDOM_SEED picks another, TPE_RANDOM_OPS another length.
#include "DocumentFixture.h"
#include "TestFiles.h"
#include "base/ColourValue.h"
#include "base/NumberText.h"
#include "colour/Functions.h"
#include "document/PaletteDocument.h"
#include "editors/ReplaceAll.h"
#include "editors/ReplaceBoxes.h"
#include "editors/TribeEditor.h"
#include "palette/PaletteFile.h"

#include <QSet>
#include <QtTest>

#include <array>
#include <deque>
#include <random>

#include <sys/stat.h>

using NavKey = GridModel::NavKey;

namespace {

constexpr std::uint64_t kDefaultSeed = 20240917;
constexpr int kDefaultOps = 100000;
// Grid rows count from 1, so row r shows palette entry r - 1 and rows 217 to 248 are entries 216
// to 247. The check after OK in tribes() lets these 32 rows change and holds the rest of the
// palette to its old texts.
constexpr int kFirstTribeRow = 217;
constexpr int kLastTribeRow = 248;
// The index is also the button number passed to imgBasicColour_Click, so the order matters.
// tribes() draws it with below(12), so a change of length needs a change there.
constexpr std::array<std::uint32_t, 12> kBasicColours
    = {7864320, 16711680, 16776960, 65280, 30720, 26265, 65535, 37119, 255, 7864440, 0, 16777215};

// An unset, empty or unreadable variable gives the fallback, since toULongLong then leaves ok
// false. A set 0 does count as a number, so TPE_RANDOM_OPS=0 makes a run of no commands.
std::uint64_t envNumber(const char *name, std::uint64_t fallback)
{
    bool ok = false;
    const std::uint64_t v = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? v : fallback;
}

class Rng
{
public:
    explicit Rng(std::uint64_t seed)
        : m_engine(seed)
    {}
    // A number below n; the plain modulo keeps the sequence the same with every standard library.
    int below(int n) { return int(m_engine() % std::uint64_t(n)); }
    // Takes one draw from 0 to 99, so chance(70) holds for 0 to 69. Each draw moves the engine on:
    // one call more or less anywhere changes the rest of the run for the same seed.
    bool chance(int percent) { return below(100) < percent; }

private:
    // The C++ standard fixes this engine's output for a seed, but not the output of its
    // distributions; drawing through one of those would make a seed repeat differently with
    // another library.
    std::mt19937_64 m_engine;
};

// The run: the document, its files, and the checks made after each command.
class Run
{
public:
    explicit Run(std::uint64_t seed)
        : m_rng(seed)
    {
        m_dialogs.messages.clear();
        m_picture = TribeEditor::samplePicture();

        // Files to open besides those saved on the way: a palette, files that are none, and a
        // read-only palette that Save As must leave alone.
        // Copies only: Save writes the file last opened.
        QFile::copy(QStringLiteral(TPE_TEST_DATA "/PAL0.DAT"), m_folder + "/PAL0.DAT");
        m_openable << m_folder + "/PAL0.DAT";
        writeBytes(m_folder + "/PALSHORT.DAT", QByteArray(1023, '\x11'));
        // A folder and a FIFO under palette names. An ordinary open of a FIFO for reading waits
        // until a writer comes, so Open has to notice what it is, or the run would hang here
        // instead of failing.
        QDir(m_folder).mkdir("PALDIR.DAT");
        ::mkfifo(QFile::encodeName(m_folder + "/PALFIFO.DAT").constData(), 0600);
        m_readOnly = m_folder + "/PALRO.DAT";
        QFile::copy(QStringLiteral(TPE_TEST_DATA "/PAL0.DAT"), m_readOnly);
        ::chmod(QFile::encodeName(m_readOnly).constData(), 0444);
        // save() looks in this list before it chooses a plain Save. With one of these as the
        // current file it takes Save As, since a write to the file itself is expected to fail.
        m_refused << m_readOnly;
        m_unopenable << m_folder + "/PALSHORT.DAT" << m_folder + "/PALDIR.DAT" << m_folder + "/PALFIFO.DAT"
                     << m_folder + "/PALMISSING.DAT";

        // The grid reports its own changes, so rows changed as a side effect are checked too and
        // no command method has to name the rows it wrote. tribes() and open() also read this set
        // to show that nothing changed.
        QObject::connect(&m_doc.grid(),
                         &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                             for (int r = GridModel::gridRowOf(topLeft);
                                  r <= GridModel::gridRowOf(bottomRight);
                                  ++r)
                                 m_touched.insert(r);
                         });
    }

    // One random command and its checks; an empty result when all holds, else what failed.
    QString step(int n)
    {
        m_touched.clear();
        m_dialogs.messages.clear();
        QString failure;
        // The bounds add up, so a command's share is the gap to the bound before it: 150 in 1000
        // for move, 40 for undo, 4 for save, and the remaining 712 for key. The default run of
        // 100000 commands makes about 400 saves.
        const int pick = m_rng.below(1000);
        if (pick < 150)
            failure = move();
        else if (pick < 190)
            failure = cutCopyPaste();
        else if (pick < 230)
            failure = undo();
        else if (pick < 260)
            failure = editColour();
        else if (pick < 268)
            failure = replaceAll();
        else if (pick < 273)
            failure = tribes();
        else if (pick < 276)
            failure = newPalette();
        else if (pick < 284)
            failure = open();
        else if (pick < 288)
            failure = save();
        else
            failure = key(); // most of what a user does
        if (failure.isEmpty())
            failure = rowsSave(m_touched);
        // A row that changed without a dataChanged signal is not in m_touched. Looking at the
        // whole palette on every thousandth command finds such a row, at far less cost than doing
        // it after each one.
        if (failure.isEmpty() && n % 1000 == 0)
            failure = rowsSave(allRows());
        return failure;
    }

    QString recentCommands() const { return QStringList(m_log.begin(), m_log.end()).join(u'\n'); }
    int rows() const { return m_doc.grid().Rows(); }
    int saves() const { return m_saves; }
    int replaced() const { return m_replaced; }

private:
    GridModel &grid() { return m_doc.grid(); }

    void log(const QString &what)
    {
        // Call this before the command acts: the prefix is the current cell at the time of the
        // call, which is where the command starts. The oldest line goes once there are more than
        // 40, which keeps the failure report short.
        m_log.push_back(QStringLiteral("(%1,%2) ").arg(grid().Row()).arg(grid().Col()) + what);
        if (m_log.size() > 40)
            m_log.pop_front();
    }

    static QSet<int> allRows()
    {
        QSet<int> rows;
        for (int r = 1; r <= PaletteDocument::PaletteRows; ++r)
            rows.insert(r);
        return rows;
    }

    // A palette row saves when red, green and blue read as bytes; hue, saturation and luminance must
    // read as numbers of their scale too, and the swatch shows red, green and blue (or no colour, on
    // a black row never coloured).
    QString rowsSave(const QSet<int> &rows)
    {
        for (int r : rows) {
            if (r < 1 || r > PaletteDocument::PaletteRows)
                continue;
            std::array<int, 3> rgb{};
            // Relies on red, green, blue, hue, saturation and luminance being neighbouring columns
            // in this order, as move() does when it adds 0 to 5 to ColRed.
            for (int c = PaletteDocument::ColRed; c <= PaletteDocument::ColLum; ++c) {
                const QString text = grid().TextMatrix(r, c);
                const std::optional<std::int16_t> v = NumberText::toInt16(text);
                if (!v || *v < 0 || *v > PaletteDocument::columnMaximum(c))
                    return QStringLiteral("row %1 column %2 holds \"%3\"").arg(r).arg(c).arg(text);
                if (c <= PaletteDocument::ColBlue)
                    rgb[c - PaletteDocument::ColRed] = *v;
            }
            const std::uint32_t swatch = grid().cellBackColor(r, PaletteDocument::ColSwatch);
            // Built from the numbers just read out of the cells, so the swatch is held against
            // what the row says now. NoColour passes only where all three are 0.
            const std::uint32_t colour = ColourValue::of(rgb[0], rgb[1], rgb[2]);
            if (swatch != ColourValue::swatch(colour) && !(swatch == GridModel::NoColour && colour == 0))
                return QStringLiteral("row %1: swatch %2 for colour %3").arg(r).arg(swatch).arg(colour);
        }
        return {};
    }

    // --- keys --------------------------------------------------------------------------------

    QString key()
    {
        const int kind = m_rng.below(100);
        if (kind < 8) {
            const int code = m_rng.chance(70) ? 46 : m_rng.below(256);
            log(QStringLiteral("KeyDown %1").arg(code));
            m_doc.KeyDown(code, m_rng.below(8));
            return {};
        }
        // Eight draws in 100 went to KeyDown above. Of the rest 52 give a digit, 18 a backspace
        // (8), 14 a carriage return (13) and 8 one of the nine characters below, so below(9) must
        // match that string's length.
        int ascii = 0;
        if (kind < 60)
            ascii = '0' + m_rng.below(10);
        else if (kind < 78)
            ascii = 8;
        else if (kind < 92)
            ascii = 13;
        else
            ascii = QByteArrayLiteral("a-. Ze+,?")[m_rng.below(9)];
        log(QStringLiteral("KeyPress %1 on \"%2\"").arg(ascii).arg(grid().Text()));
        // KeyPress hands back navigation keys for its caller to carry out. Without this loop those
        // moves would be lost and the typing would reach fewer cells.
        for (NavKey k : m_doc.KeyPress(ascii))
            grid().navigate(k);
        return {};
    }

    QString move()
    {
        const int kind = m_rng.below(100);
        // One click in ten aims at the last three rows, where rows added past the palette stand:
        // with 300 rows that is 297 to 299. The other clicks take a row from 1 to the last, since
        // row 0 is not a palette row.
        if (kind < 30) {
            // A click on any value cell, rows added past the palette included.
            const int row = m_rng.chance(10) ? grid().Rows() - 1 - m_rng.below(3)
                                             : 1 + m_rng.below(grid().Rows() - 1);
            const int col = PaletteDocument::ColRed + m_rng.below(6);
            log(QStringLiteral("click %1,%2").arg(row).arg(col));
            grid().setCurrentCell(std::max(row, 1), col);
            return {};
        }
        const auto nav = NavKey(m_rng.below(10));
        log(QStringLiteral("navigate %1").arg(int(nav)));
        grid().navigate(nav, 1 + m_rng.below(30));
        return {};
    }

    // --- edit menu ---------------------------------------------------------------------------

    QString cutCopyPaste()
    {
        // Read before the command, so that the check looks at the row it worked on even if the
        // current cell should move.
        const int row = grid().Row();
        switch (m_rng.below(3)) {
        case 0:
            log(QStringLiteral("Cut"));
            m_doc.Cut();
            // Rows past the palette are exempt. Only red is looked at here; the other value
            // columns are left to rowsSave, which step() runs on the touched rows.
            if (row <= PaletteDocument::PaletteRows && grid().TextMatrix(row, PaletteDocument::ColRed) != "0")
                return QStringLiteral("Cut left red \"%1\"")
                    .arg(grid().TextMatrix(row, PaletteDocument::ColRed));
            return {};
        case 1:
            log(QStringLiteral("Copy"));
            m_doc.Copy();
            return {};
        default:
            if (!m_doc.pasteEnabled()) // the menu item is disabled until something is copied
                return {};
            log(QStringLiteral("Paste"));
            m_doc.Paste();
            if (grid().TextMatrix(row, PaletteDocument::ColRed) != m_doc.CopiedRed())
                return QStringLiteral("Paste wrote red \"%1\"")
                    .arg(grid().TextMatrix(row, PaletteDocument::ColRed));
            return {};
        }
    }

    QString undo()
    {
        if (!m_doc.undoEnabled())
            return {};
        log(QStringLiteral("Undo of row %1").arg(m_doc.SnapshotRow()));
        m_doc.Undo();
        const int row = m_doc.SnapshotRow();
        // Without a snapshot row that still exists in the grid there is nothing to compare. Rows()
        // counts row 0 too, so with 257 rows the last valid one is 256.
        if (row < 1 || row >= grid().Rows())
            return {};
        const ColourValue::Rgb kept = ColourValue::split(m_doc.SnapshotColour());
        const QStringList expected{QString::number(kept.red),
                                   QString::number(kept.green),
                                   QString::number(kept.blue)};
        const QStringList got{grid().TextMatrix(row, 3), grid().TextMatrix(row, 4), grid().TextMatrix(row, 5)};
        // Texts are compared, so a 7 in the snapshot and "007" in the grid would not match. The
        // swatch must equal the snapshot's colour itself.
        if (got != expected || grid().cellBackColor(row, PaletteDocument::ColSwatch) != m_doc.SnapshotColour())
            return QStringLiteral("Undo restored %1").arg(got.join(u','));
        return {};
    }

    QString editColour()
    {
        // Of 100 draws 55 answer with any colour, 15 with black, 10 with bits set above the 24 of
        // a colour, and 20 leave the optional empty, which is a cancelled dialog. Black is the
        // number 0 but still an answer, so 0 cannot stand for cancelling.
        const int kind = m_rng.below(100);
        std::optional<std::uint32_t> answer;
        if (kind < 55)
            answer = std::uint32_t(m_rng.below(1 << 24));
        else if (kind < 70)
            answer = 0u; // black
        else if (kind < 80)
            answer = 0xFF000000u | std::uint32_t(m_rng.below(1 << 24)); // bits beyond a colour
        // else: cancelled
        log(answer ? QStringLiteral("Edit Colour %1").arg(*answer) : QStringLiteral("Edit Colour, cancelled"));
        const int row = grid().Row();
        const QStringList before{grid().TextMatrix(row, 3),
                                 grid().TextMatrix(row, 4),
                                 grid().TextMatrix(row, 5)};
        m_dialogs.colourAnswers = {answer};
        m_doc.EditColour();
        const QStringList after{grid().TextMatrix(row, 3),
                                grid().TextMatrix(row, 4),
                                grid().TextMatrix(row, 5)};
        if (!answer)
            return after == before ? QString() : QStringLiteral("a cancelled Edit Colour changed the row");
        // Bits above the low 24 must not reach the cells: the answer 0xFF123456 has to give the
        // same row as 0x123456.
        const ColourValue::Rgb c = ColourValue::split(*answer & 0xFFFFFFu);
        if (after != QStringList{QString::number(c.red), QString::number(c.green), QString::number(c.blue)})
            return QStringLiteral("Edit Colour wrote %1").arg(after.join(u','));
        return {};
    }

    // A text as a user might leave in a box.
    QString boxText()
    {
        static const QStringList odd = {"?",     "",       "-0",    "-3",  " 7 ", "007", "12.5",
                                        "255.4", "1e2",    "2E-1",  ".5",  "5.",  "+5",  "abc",
                                        "1,5",   "1e-400", "239.6", "240", "0.0", "-0.4"};
        if (m_rng.chance(40))
            return odd[m_rng.below(int(odd.size()))];
        // About 42 texts in 100 come from here, numbers from 0 to 299, so some lie above 255.
        // Another 18 are the strings of one to five digits below, which may start with zeros or,
        // like 40000, be too large for a 16-bit number.
        if (m_rng.chance(70))
            return QString::number(m_rng.below(300));
        QString digits;
        for (int n = 1 + m_rng.below(5); n > 0; --n)
            digits += QChar(u'0' + m_rng.below(10));
        return digits;
    }

    QString replaceAll()
    {
        ReplaceBoxes::State boxes;
        boxes.rgbMode = m_rng.chance(60);
        const int first = boxes.rgbMode ? ReplaceBoxes::Red : ReplaceBoxes::Hue;
        for (int c = 0; c < ReplaceBoxes::ChannelCount; ++c) {
            // Random texts alone would seldom match a row, so more than half of the find boxes are
            // wildcards and most of the others copy a cell. The three boxes of one mode are all
            // wildcards in about one case of six (0.55 cubed).
            const int kind = m_rng.below(100);
            if (kind < 55)
                boxes.find[c] = ReplaceBoxes::Wildcard;
            else if (kind < 85) // a text that some cell holds
                boxes.find[c] = grid().TextMatrix(1 + m_rng.below(256), PaletteDocument::ColRed + c);
            else
                boxes.find[c] = boxText();
            boxes.with[c] = m_rng.chance(30) ? ReplaceBoxes::Wildcard : boxText();
        }
        // The two ends are drawn apart, so the first may lie after the last, as in 200..10. The
        // numbers drawn run from 0 to 255, unlike the grid's rows.
        boxes.fromRow = m_rng.chance(20) ? boxText() : QString::number(m_rng.below(256));
        boxes.toRow = m_rng.chance(20) ? boxText() : QString::number(m_rng.below(256));
        // Every box is corrected when it is left, so the window runs Replace All on corrected boxes.
        boxes = ReplaceBoxes::validated(boxes);
        log(QStringLiteral("Replace All %1 find %2 with %3 rows %4..%5")
                .arg(boxes.rgbMode ? "RGB" : "HSL",
                     QStringList(boxes.find.begin() + first, boxes.find.begin() + first + 3).join(u','),
                     QStringList(boxes.with.begin() + first, boxes.with.begin() + first + 3).join(u','),
                     boxes.fromRow,
                     boxes.toRow));
        m_replaced += ReplaceAll::run(m_doc, m_dialogs, boxes);
        // One information message is required even when no row matched.
        if (m_dialogs.messages.size() != 1 || m_dialogs.messages[0].icon != Dialogs::Icon::Information)
            return QStringLiteral("Replace All did not report its count");
        return {};
    }

    QString tribes()
    {
        QVector<QStringList> before;
        for (int r = 1; r <= PaletteDocument::PaletteRows; ++r)
            before << QStringList{grid().TextMatrix(r, 3), grid().TextMatrix(r, 4), grid().TextMatrix(r, 5)};
        {
            TribeEditor editor(m_doc, m_dialogs, m_picture);
            // As the window does: a text written into a box comes back as the box's change.
            editor.Form_Load();
            QStringList choices;
            for (int n = m_rng.below(6); n > 0; --n) {
                switch (m_rng.below(5)) {
                case 0:
                    editor.cmdColour_Click();
                    choices << "next tribe";
                    break;
                case 1: {
                    const auto box = TribeEditor::Box(m_rng.below(3));
                    const QString text = boxText().left(3); // the boxes take three characters
                    // An edit box reports a change only when its text differs, so a text equal to
                    // the one shown is not passed on.
                    if (text != editor.boxText(box))
                        editor.txtChange(box, text);
                    choices << "box " + text;
                    break;
                }
                case 2: {
                    const int t = m_rng.below(4);
                    editor.imgOriginalColour_Click(t, TribeEditor::Tribes[t].originalColour);
                    choices << QStringLiteral("original %1").arg(t);
                    break;
                }
                case 3: {
                    const int b = m_rng.below(12);
                    editor.imgBasicColour_Click(b, kBasicColours[b]);
                    choices << QStringLiteral("basic %1").arg(b);
                    break;
                }
                default:
                    m_dialogs.colourAnswers = {
                        m_rng.chance(20) ? std::nullopt : std::optional<std::uint32_t>(m_rng.below(1 << 24))};
                    editor.Command2_Click();
                    choices << "custom";
                    break;
                }
            }
            const bool ok = m_rng.chance(75);
            log(QStringLiteral("tribe dialog: %1, %2").arg(choices.join(u','), ok ? "OK" : "Cancel"));
            if (!ok) {
                // The choices must stay inside the dialog until OK. A row in m_touched at this
                // point means that loading or a click wrote to the palette.
                if (!m_touched.isEmpty())
                    return QStringLiteral("the tribe dialog changed the palette before OK");
                return {};
            }
            editor.OKButton_Click();
        }
        for (int r = 1; r <= PaletteDocument::PaletteRows; ++r) {
            const QStringList now{grid().TextMatrix(r, 3), grid().TextMatrix(r, 4), grid().TextMatrix(r, 5)};
            if ((r < kFirstTribeRow || r > kLastTribeRow) && now != before[r - 1])
                return QStringLiteral("tribe OK changed row %1").arg(r);
            if (r >= kFirstTribeRow && r <= kLastTribeRow) {
                // Turning the text into a number and back must give the same text: "007" would
                // come back as "7" and an empty text as "0", so both fail.
                for (const QString &text : now)
                    if (text != QString::number(text.toInt()) || text.toInt() < 0 || text.toInt() > 255)
                        return QStringLiteral("tribe OK wrote \"%1\" into row %2").arg(text).arg(r);
            }
        }
        return {};
    }

    // --- file menu ---------------------------------------------------------------------------

    QString newPalette()
    {
        log(QStringLiteral("New"));
        m_doc.New();
        for (int r = 1; r <= PaletteDocument::PaletteRows; ++r)
            for (int c = PaletteDocument::ColRed; c <= PaletteDocument::ColLum; ++c)
                if (grid().TextMatrix(r, c) != "0")
                    return QStringLiteral("New left row %1 column %2").arg(r).arg(c);
        // A new palette has no file yet, so Save must not be on offer; the next save() then takes
        // the Save As branch.
        return m_doc.saveEnabled() ? QStringLiteral("New left Save enabled") : QString();
    }

    QString open()
    {
        const bool good = m_rng.chance(75);
        const QString path = good ? m_openable[m_rng.below(int(m_openable.size()))]
                                  : m_unopenable[m_rng.below(int(m_unopenable.size()))];
        log("Open " + QFileInfo(path).fileName());
        const QString fileBefore = m_doc.CurrentFile();
        m_dialogs.fileAnswers = {path};
        m_doc.Open_Click();
        if (!good) {
            if (m_dialogs.messages.size() != 1 || m_dialogs.messages[0].icon != Dialogs::Icon::Warning)
                return "no warning on opening " + path;
            // The grid and the current file must both stay as they were. If only one of them
            // changed, a later Save would write the colours of one palette into the file of
            // another.
            if (!m_touched.isEmpty() || m_doc.CurrentFile() != fileBefore)
                return "a failed Open changed the document";
            return {};
        }
        if (!m_dialogs.messages.isEmpty())
            return "Open failed: " + m_dialogs.messages[0].text;
        return sameAsGrid(path, "Open");
    }

    QString save()
    {
        const int kind = m_rng.below(100);
        QString expectFailureOf;
        // Save is offered after an Open; Save As always.
        if (kind < 40 && m_doc.saveEnabled() && !m_refused.contains(m_doc.CurrentFile())) {
            log("Save " + QFileInfo(m_doc.CurrentFile()).fileName());
            m_doc.Save();
        } else {
            QString path;
            if (kind < 85 || m_openable.size() < 2) {
                // The number is the count of successful saves so far, plain ones included. The
                // first save of a run, if it comes through here, is therefore PAL0.DAT and goes
                // over the copied palette.
                path = m_folder + QStringLiteral("/PAL%1.DAT").arg(m_saves);
            } else if (kind < 92) {
                path = m_openable.last(); // over a file saved before
            } else if (kind < 96) {
                path = m_readOnly;
                expectFailureOf = path;
            } else {
                path = m_folder + "/no/such/folder/PAL.DAT";
                expectFailureOf = path;
                m_refused << path;
            }
            // Cuts off the temporary folder, so that two runs with the same seed log the same
            // text.
            log("Save As " + path.mid(m_folder.size() + 1));
            m_dialogs.fileAnswers = {path};
            m_doc.Saveas_Click();
        }
        if (m_dialogs.messages.size() != 1)
            return QStringLiteral("Save showed %1 messages").arg(m_dialogs.messages.size());
        const ScriptedDialogs::Message &message = m_dialogs.messages[0];
        if (!expectFailureOf.isEmpty()) {
            if (message.icon != Dialogs::Icon::Warning)
                return "saving onto " + expectFailureOf + " did not fail";
            // Compared with the test data and not with the PAL0.DAT in the run's folder, which a
            // Save As may have written over.
            if (expectFailureOf == m_readOnly && readBytes(m_readOnly) != readBytes(TPE_TEST_DATA "/PAL0.DAT"))
                return QStringLiteral("a refused save changed the read-only file");
            return {};
        }
        if (message.icon != Dialogs::Icon::Information)
            return "Save failed: " + message.text;
        ++m_saves;
        if (!m_openable.contains(m_doc.CurrentFile()))
            m_openable << m_doc.CurrentFile();
        return sameAsGrid(m_doc.CurrentFile(), "Save");
    }

    // The file holds exactly the grid's red, green and blue, and 0 as every fourth byte.
    QString sameAsGrid(const QString &path, const char *command)
    {
        const QByteArray bytes = readBytes(path);
        if (bytes.size() != PaletteFile::Size)
            return QStringLiteral("%1: %2 holds %3 bytes").arg(command, path).arg(bytes.size());
        // An opened palette may carry other values in its fourth bytes, so zeros are asked for
        // only in a file that was just saved.
        const bool fourthIsZero = QString::fromLatin1(command) == "Save";
        for (int i = 0; i < PaletteDocument::PaletteRows; ++i) {
            for (int c = 0; c < 3; ++c) {
                // Plain char may be signed, and then a byte of 0xC8 would read as -56 instead of
                // 200.
                const auto byte = static_cast<unsigned char>(bytes[4 * i + c]);
                const QString cell = grid().TextMatrix(i + 1, PaletteDocument::ColRed + c);
                // A cell that does not read as a number gives an empty optional, which equals no
                // byte, so it fails here too.
                if (NumberText::toInt16(cell) != std::int16_t(byte))
                    return QStringLiteral("%1: entry %2 holds %3, the grid \"%4\"")
                        .arg(command)
                        .arg(i)
                        .arg(byte)
                        .arg(cell);
            }
            if (fourthIsZero && bytes[4 * i + 3] != '\0')
                return QStringLiteral("%1: entry %2 has a fourth byte").arg(command).arg(i);
        }
        return {};
    }

    Rng m_rng;
    // The next three members take their values from the fixture, and members are initialised in
    // the order they are declared, so this one has to stay above them.
    DocumentFixture m_fixture; // the document as the program starts it, in a folder of the run's own
    QString m_folder = m_fixture.dir.path();
    ScriptedDialogs &m_dialogs = m_fixture.dialogs;
    PaletteDocument &m_doc = m_fixture.doc;
    QImage m_picture;
    QStringList m_openable;
    QStringList m_unopenable;
    QString m_readOnly;
    QStringList m_refused; // targets that Save must refuse
    QSet<int> m_touched;
    std::deque<QString> m_log;
    int m_saves = 0;
    int m_replaced = 0;
};

} // namespace

class tst_RandomEditing : public QObject
{
    Q_OBJECT

private slots:
    void randomEditingKeepsThePaletteSaveable();
};

void tst_RandomEditing::randomEditingKeepsThePaletteSaveable()
{
    const std::uint64_t seed = envNumber("TPE_RANDOM_SEED", kDefaultSeed);
    const int ops = int(envNumber("TPE_RANDOM_OPS", kDefaultOps));
    qInfo("seed %llu, %d commands (TPE_RANDOM_SEED and TPE_RANDOM_OPS choose others)",
          static_cast<unsigned long long>(seed),
          ops);

    Run run(seed);
    for (int n = 1; n <= ops; ++n) {
        const QString failure = run.step(n);
        if (!failure.isEmpty()) {
            // The last two texts go in with a single arg call. With one call each, a percent sign
            // and digit inside the failure text would be taken for the place of the next.
            const QString report = QStringLiteral("seed %1, command %2: %3\nlast commands:\n%4")
                                       .arg(seed)
                                       .arg(n)
                                       .arg(failure, run.recentCommands());
            QFAIL(qPrintable(report));
        }
    }
    // Shows how far the run got: one that saved or replaced nothing would pass, but would have
    // tested little.
    qInfo("grid rows %d, %d saves, %d rows replaced", run.rows(), run.saves(), run.replaced());
}

QTEST_GUILESS_MAIN(tst_RandomEditing)
#include "tst_RandomEditing.moc"
