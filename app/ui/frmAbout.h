#pragma once

#include <QDialog>

class QPushButton;

// The About window: the program's name, version and purpose. Shown beside the main window without
// blocking it; OK, Enter or Esc close it, and it has no close box.
class frmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit frmAbout(QWidget *owner);

    // The English texts; the window shows them through tr().
    static constexpr const char *Caption = QT_TR_NOOP("About Terravane Palette Editor");
    static inline const QString Title = QStringLiteral("Terravane Palette Editor");
    // With the version number as --version gives it, a patch level of 0 left out ("Version 1.3").
    static constexpr const char *Version = QT_TR_NOOP("Version %1");
    static constexpr const char *Description = QT_TR_NOOP(
        "Edits Terravane palette (pal*.dat) files which define the colours used for rendering screen "
        "graphics.");
    // The project has no web address or mail address of its own yet: the address line stays empty
    // and the rights line names the contributors only.
    static inline const QString Address;
    static constexpr const char *Disclaimer = QT_TR_NOOP("\u00a9 2026 Terravane Palette Editor contributors");

    // "Version 1.3" for the version this program was built as.
    static QString versionText();

    // Centres the window on its owner.
    void centreOnOwner();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPushButton *m_ok = nullptr;
};
