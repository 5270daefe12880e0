<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>ColourVision</name>
    <message>
        <source>normal vision</source>
        <translation>normales Sehen</translation>
    </message>
    <message>
        <source>protanopia</source>
        <translation>Protanopie</translation>
    </message>
    <message>
        <source>deuteranopia</source>
        <translation>Deuteranopie</translation>
    </message>
    <message>
        <source>tritanopia</source>
        <translation>Tritanopie</translation>
    </message>
    <message>
        <source>Tribe colours distinguishable: every pair differs by %1 or more for normal vision, protanopia, deuteranopia and tritanopia.</source>
        <translation>Stammesfarben unterscheidbar: Jedes Paar unterscheidet sich um %1 oder mehr bei normalem Sehen, Protanopie, Deuteranopie und Tritanopie.</translation>
    </message>
    <message>
        <source>Tribe colours under %1 apart: </source>
        <translation>Stammesfarben weniger als %1 auseinander: </translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Edits the colour palettes of the game Terravane.</source>
        <translation>Bearbeitet die Farbpaletten des Spiels Terravane.</translation>
    </message>
    <message>
        <source>A palette file to open.</source>
        <translation>Eine zu öffnende Palettendatei.</translation>
    </message>
    <message>
        <source>Only one file can be opened.</source>
        <translation>Es kann nur eine Datei geöffnet werden.</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>DATEI</translation>
    </message>
    <message>
        <source>[FILE]</source>
        <translation>[DATEI]</translation>
    </message>
</context>
<context>
    <name>ControlColour</name>
    <message>
        <source>Red %1, green %2, blue %3</source>
        <translation>Rot %1, Grün %2, Blau %3</translation>
    </message>
</context>
<context>
    <name>PaletteDocument</name>
    <message>
        <source>Index</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>Use in Terravane</source>
        <translation>Verwendung in Terravane</translation>
    </message>
    <message>
        <source>Colour</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Farbt.</translation>
    </message>
    <message>
        <source>Sat.</source>
        <translation>Sätt.</translation>
    </message>
    <message>
        <source>Lum.</source>
        <translation>Hell.</translation>
    </message>
    <message>
        <source>TerravanePaletteFiles (PAL*.DAT)</source>
        <translation>Terravane-Palettendateien (PAL*.DAT)</translation>
    </message>
    <message>
        <source>Error reading %1</source>
        <translation>Fehler beim Lesen von %1</translation>
    </message>
    <message>
        <source>The file length of %1 is %2 bytes. This is not a 1024 byte palette file.</source>
        <translation>Die Datei %1 ist %2 Byte lang. Das ist keine Palettendatei mit 1024 Byte.</translation>
    </message>
    <message>
        <source>All palettes (%1)</source>
        <translation>Alle Paletten (%1)</translation>
    </message>
    <message>
        <source>PNG picture</source>
        <translation>PNG-Bild</translation>
    </message>
    <message>
        <source>%1: the file holds no colours.</source>
        <translation>%1: Die Datei enthält keine Farben.</translation>
    </message>
    <message>
        <source>entry %1</source>
        <translation>Eintrag %1</translation>
    </message>
    <message>
        <source>entries %1 to %2</source>
        <translation>Einträge %1 bis %2</translation>
    </message>
    <message>
        <source>%1 colours in the file; the first %2 imported into %3</source>
        <translation>%1 Farben in der Datei; die ersten %2 in %3 importiert</translation>
    </message>
    <message>
        <source>1 colour imported into %1</source>
        <translation>1 Farbe in %1 importiert</translation>
    </message>
    <message>
        <source>; %1 unchanged</source>
        <translation>; %1 unverändert</translation>
    </message>
    <message>
        <source>%1 was not exported: choose a name ending in .gpl, .pal, .act, .hex, .png or .dat.</source>
        <translation>%1 wurde nicht exportiert: Wählen Sie einen Namen mit der Endung .gpl, .pal, .act, .hex, .png oder .dat.</translation>
    </message>
    <message>
        <source>%1 was not exported: the red value &quot;%2&quot; of entry %3 is not a number from 0 to 255.</source>
        <translation>%1 wurde nicht exportiert: Der Rotwert „%2“ von Eintrag %3 ist keine Zahl von 0 bis 255.</translation>
    </message>
    <message>
        <source>%1 was not exported: the green value &quot;%2&quot; of entry %3 is not a number from 0 to 255.</source>
        <translation>%1 wurde nicht exportiert: Der Grünwert „%2“ von Eintrag %3 ist keine Zahl von 0 bis 255.</translation>
    </message>
    <message>
        <source>%1 was not exported: the blue value &quot;%2&quot; of entry %3 is not a number from 0 to 255.</source>
        <translation>%1 wurde nicht exportiert: Der Blauwert „%2“ von Eintrag %3 ist keine Zahl von 0 bis 255.</translation>
    </message>
    <message>
        <source>the file is read-only</source>
        <translation>die Datei ist schreibgeschützt</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>sie ist keine normale Datei</translation>
    </message>
    <message>
        <source>the file cannot be written</source>
        <translation>die Datei kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Error exporting %1: %2.</source>
        <translation>Fehler beim Exportieren von %1: %2.</translation>
    </message>
    <message>
        <source>%1 exported (%2)</source>
        <translation>%1 exportiert (%2)</translation>
    </message>
    <message>
        <source>Error saving %1. Check that file properties are not set to read-only.</source>
        <translation>Fehler beim Speichern von %1. Prüfen Sie, ob die Datei schreibgeschützt ist.</translation>
    </message>
    <message>
        <source>%1 saved</source>
        <translation>%1 gespeichert</translation>
    </message>
    <message>
        <source>The help file %1 cannot be found.</source>
        <translation>Die Hilfedatei %1 wurde nicht gefunden.</translation>
    </message>
    <message numerus="yes">
        <source>%n colours imported into %1</source>
        <translation>
            <numerusform>%n Farbe in %1 importiert</numerusform>
            <numerusform>%n Farben in %1 importiert</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PaletteFormats</name>
    <message>
        <source>%1, line %2: %3.</source>
        <translation>%1, Zeile %2: %3.</translation>
    </message>
    <message>
        <source>%1: %2.</source>
        <translation>%1: %2.</translation>
    </message>
    <message>
        <source>the file holds no colours</source>
        <translation>die Datei enthält keine Farben</translation>
    </message>
    <message>
        <source>the red value %1 is not a whole number</source>
        <translation>der Rotwert %1 ist keine ganze Zahl</translation>
    </message>
    <message>
        <source>the green value %1 is not a whole number</source>
        <translation>der Grünwert %1 ist keine ganze Zahl</translation>
    </message>
    <message>
        <source>the blue value %1 is not a whole number</source>
        <translation>der Blauwert %1 ist keine ganze Zahl</translation>
    </message>
    <message>
        <source>the red value %1 is outside 0 to 255</source>
        <translation>der Rotwert %1 liegt nicht zwischen 0 und 255</translation>
    </message>
    <message>
        <source>the green value %1 is outside 0 to 255</source>
        <translation>der Grünwert %1 liegt nicht zwischen 0 und 255</translation>
    </message>
    <message>
        <source>the blue value %1 is outside 0 to 255</source>
        <translation>der Blauwert %1 liegt nicht zwischen 0 und 255</translation>
    </message>
    <message>
        <source>expected red, green and blue values, found %1</source>
        <translation>Rot-, Grün- und Blauwerte erwartet, %1 gefunden</translation>
    </message>
    <message>
        <source>the file is %1 bytes long; a game palette is exactly 1024 bytes</source>
        <translation>die Datei ist %1 Byte lang; eine Spielpalette hat genau 1024 Byte</translation>
    </message>
    <message>
        <source>the first line is not &quot;GIMP Palette&quot;</source>
        <translation>die erste Zeile ist nicht „GIMP Palette“</translation>
    </message>
    <message>
        <source>the first line is not &quot;JASC-PAL&quot;</source>
        <translation>die erste Zeile ist nicht „JASC-PAL“</translation>
    </message>
    <message>
        <source>the second line is not the version &quot;0100&quot;</source>
        <translation>die zweite Zeile ist nicht die Version „0100“</translation>
    </message>
    <message>
        <source>the file ends before the number of colours</source>
        <translation>die Datei endet vor der Anzahl der Farben</translation>
    </message>
    <message>
        <source>the number of colours %1 is not a whole number above 0</source>
        <translation>die Anzahl der Farben %1 ist keine ganze Zahl über 0</translation>
    </message>
    <message>
        <source>the file ends after %1 of its %2 colours</source>
        <translation>die Datei endet nach %1 ihrer %2 Farben</translation>
    </message>
    <message>
        <source>expected only red, green and blue values, found %1</source>
        <translation>nur Rot-, Grün- und Blauwerte erwartet, %1 gefunden</translation>
    </message>
    <message>
        <source>the file is not a RIFF palette (no &quot;RIFF&quot; and &quot;PAL &quot; header)</source>
        <translation>die Datei ist keine RIFF-Palette (kein Kopf „RIFF“ und „PAL “)</translation>
    </message>
    <message>
        <source>the file is truncated: its &quot;data&quot; chunk claims %1 bytes, %2 follow</source>
        <translation>die Datei ist abgeschnitten: Ihr „data“-Block gibt %1 Byte an, es folgen %2</translation>
    </message>
    <message>
        <source>the palette version is 0x%1, not 0x0300</source>
        <translation>die Palettenversion ist 0x%1, nicht 0x0300</translation>
    </message>
    <message>
        <source>the file is truncated: %1 colours need %2 bytes of data, the chunk holds %3</source>
        <translation>die Datei ist abgeschnitten: %1 Farben brauchen %2 Byte Daten, der Block enthält %3</translation>
    </message>
    <message>
        <source>the file has no &quot;data&quot; chunk</source>
        <translation>die Datei hat keinen „data“-Block</translation>
    </message>
    <message>
        <source>the file is %1 bytes long; a colour table is 768 or 772 bytes</source>
        <translation>die Datei ist %1 Byte lang; eine Farbtabelle hat 768 oder 772 Byte</translation>
    </message>
    <message>
        <source>the number of colours %1 is not from 1 to 256</source>
        <translation>die Anzahl der Farben %1 liegt nicht zwischen 1 und 256</translation>
    </message>
    <message>
        <source>%1 is not a colour of six hex digits (rrggbb)</source>
        <translation>%1 ist keine Farbe aus sechs Hexadezimalziffern (rrggbb)</translation>
    </message>
    <message>
        <source>the file is not a PNG, BMP or GIF picture</source>
        <translation>die Datei ist kein PNG-, BMP- oder GIF-Bild</translation>
    </message>
    <message>
        <source>the picture is %1 x %2 pixels; at most %3 x %3 are read</source>
        <translation>das Bild hat %1 x %2 Pixel; höchstens %3 x %3 werden gelesen</translation>
    </message>
    <message>
        <source>the picture cannot be read (%1)</source>
        <translation>das Bild kann nicht gelesen werden (%1)</translation>
    </message>
    <message>
        <source>the file is not a palette in any format this program reads</source>
        <translation>die Datei ist keine Palette in einem Format, das dieses Programm liest</translation>
    </message>
    <message>
        <source>Terravane palette</source>
        <translation>Terravane-Palette</translation>
    </message>
    <message>
        <source>GIMP palette</source>
        <translation>GIMP-Palette</translation>
    </message>
    <message>
        <source>JASC palette</source>
        <translation>JASC-Palette</translation>
    </message>
    <message>
        <source>RIFF palette</source>
        <translation>RIFF-Palette</translation>
    </message>
    <message>
        <source>Adobe colour table</source>
        <translation>Adobe-Farbtabelle</translation>
    </message>
    <message>
        <source>Hex colour list</source>
        <translation>Hex-Farbliste</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>the file does not exist or is not a regular file</source>
        <translation>die Datei existiert nicht oder ist keine normale Datei</translation>
    </message>
    <message>
        <source>the file is %1 bytes long; palettes of more than %2 bytes are not read</source>
        <translation>die Datei ist %1 Byte lang; Paletten mit mehr als %2 Byte werden nicht gelesen</translation>
    </message>
    <message>
        <source>the file cannot be opened (%1)</source>
        <translation>die Datei kann nicht geöffnet werden (%1)</translation>
    </message>
    <message>
        <source>the file cannot be read (%1)</source>
        <translation>die Datei kann nicht gelesen werden (%1)</translation>
    </message>
    <message>
        <source>the file grew past %1 bytes while it was read</source>
        <translation>die Datei ist beim Lesen über %1 Byte hinaus gewachsen</translation>
    </message>
</context>
<context>
    <name>PicturePreview</name>
    <message>
        <source>Cannot open %1: there is no such file.</source>
        <translation>%1 kann nicht geöffnet werden: Diese Datei gibt es nicht.</translation>
    </message>
    <message>
        <source>Cannot read %1 as a picture: %2.</source>
        <translation>%1 kann nicht als Bild gelesen werden: %2.</translation>
    </message>
    <message>
        <source>%1 is a true-colour picture: it has no palette indices for the palette to colour. Choose an 8-bit indexed picture.</source>
        <translation>%1 ist ein Echtfarbenbild: Es hat keine Palettenindizes, die die Palette einfärben könnte. Wählen Sie ein indiziertes 8-Bit-Bild.</translation>
    </message>
    <message>
        <source>the GIF has no colour table</source>
        <translation>das GIF hat keine Farbtabelle</translation>
    </message>
    <message>
        <source>%1 is %2 × %3 pixels: pictures larger than %4 pixels a side cannot be previewed.</source>
        <translation>%1 ist %2 × %3 Pixel groß: Bilder mit mehr als %4 Pixeln Seitenlänge können nicht in der Vorschau gezeigt werden.</translation>
    </message>
    <message>
        <source>%1 is a 16-bit greyscale picture: it has no palette indices for the palette to colour. Choose an 8-bit indexed picture.</source>
        <translation>%1 ist ein 16-Bit-Graustufenbild: Es hat keine Palettenindizes, die die Palette einfärben könnte. Wählen Sie ein indiziertes 8-Bit-Bild.</translation>
    </message>
</context>
<context>
    <name>QtDialogs</name>
    <message>
        <source>Terravane Palette Editor</source>
        <translation>Terravane Palette Editor</translation>
    </message>
    <message>
        <source>The help file %1 cannot be read.</source>
        <translation>Die Hilfedatei %1 kann nicht gelesen werden.</translation>
    </message>
</context>
<context>
    <name>ReplaceAll</name>
    <message>
        <source>No matching colours found in selected rows</source>
        <translation>In den gewählten Zeilen wurden keine passenden Farben gefunden</translation>
    </message>
    <message>
        <source>%1 colours replaced</source>
        <translation>%1 Farben ersetzt</translation>
    </message>
</context>
<context>
    <name>TribeEditor</name>
    <message>
        <source>Custom Color</source>
        <translation>Eigene Farbe</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
</context>
<context>
    <name>UnsavedWork</name>
    <message>
        <source>Unsaved changes to an untitled palette from %1 were kept. Restore them?</source>
        <translation>Ungespeicherte Änderungen an einer unbenannten Palette vom %1 wurden aufbewahrt. Wiederherstellen?</translation>
    </message>
    <message>
        <source>Unsaved changes to %1 from %2 were kept. Restore them?</source>
        <translation>Ungespeicherte Änderungen an %1 vom %2 wurden aufbewahrt. Wiederherstellen?</translation>
    </message>
    <message>
        <source>Unsaved work (*.json)</source>
        <translation>Ungespeicherte Arbeit (*.json)</translation>
    </message>
    <message>
        <source>Error reading %1</source>
        <translation>Fehler beim Lesen von %1</translation>
    </message>
</context>
<context>
    <name>frmAbout</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>About Terravane Palette Editor</source>
        <translation>Über Terravane Palette Editor</translation>
    </message>
    <message>
        <source>Version 1.3</source>
        <translation>Version 1.3</translation>
    </message>
    <message>
        <source>Edits Terravane palette (pal*.dat) files which define the colours used for rendering screen graphics.</source>
        <translation>Bearbeitet Terravane-Palettendateien (pal*.dat), die die Farben der Bildschirmgrafik festlegen.</translation>
    </message>
</context>
<context>
    <name>frmCompare</name>
    <message>
        <source>Index</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>This palette</source>
        <translation>Diese Palette</translation>
    </message>
    <message>
        <source>Red, Green, Blue</source>
        <translation>Rot, Grün, Blau</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Andere</translation>
    </message>
    <message>
        <source>Differences</source>
        <translation>Unterschiede</translation>
    </message>
    <message>
        <source>Take</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Palettes (%1)</source>
        <translation>Paletten (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Compare With %1</source>
        <translation>Vergleich mit %1</translation>
    </message>
    <message>
        <source>No entry differs from %1.</source>
        <translation>Kein Eintrag weicht von %1 ab.</translation>
    </message>
    <message>
        <source>1 entry differs from %1.</source>
        <translation>1 Eintrag weicht von %1 ab.</translation>
    </message>
    <message>
        <source>%1 entries differ from %2.</source>
        <translation>%1 Einträge weichen von %2 ab.</translation>
    </message>
    <message>
        <source>Take Theirs</source>
        <translation>Andere übernehmen</translation>
    </message>
    <message>
        <source>Take theirs for index %1</source>
        <translation>Andere Farbe für Index %1 übernehmen</translation>
    </message>
    <message>
        <source>Take &amp;All</source>
        <translation>&amp;Alle übernehmen</translation>
    </message>
    <message>
        <source>Take All from %1</source>
        <translation>Alle aus %1 übernehmen</translation>
    </message>
    <message>
        <source>1 colour compared: the file holds no more.</source>
        <translation>1 Farbe verglichen: Mehr enthält die Datei nicht.</translation>
    </message>
    <message numerus="yes">
        <source>%n colours compared: the file holds no more.</source>
        <translation>
            <numerusform>%n Farbe verglichen: Mehr enthält die Datei nicht.</numerusform>
            <numerusform>%n Farben verglichen: Mehr enthält die Datei nicht.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>frmHelp</name>
    <message>
        <source>Terravane Palette Editor Help</source>
        <translation>Hilfe zu Terravane Palette Editor</translation>
    </message>
    <message>
        <source>Help text</source>
        <translation>Hilfetext</translation>
    </message>
    <message>
        <source>&amp;Find:</source>
        <translation>&amp;Suchen:</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>&amp;Weiter</translation>
    </message>
    <message>
        <source>&amp;Previous</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>Search result</source>
        <translation>Suchergebnis</translation>
    </message>
    <message>
        <source>Open in Text &amp;Editor</source>
        <translation>Im &amp;Texteditor öffnen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Nicht gefunden</translation>
    </message>
    <message>
        <source>Terravane Palette Editor</source>
        <translation>Terravane Palette Editor</translation>
    </message>
    <message>
        <source>No text editor could be started for %1. The help stays in this window.</source>
        <translation>Für %1 konnte kein Texteditor gestartet werden. Die Hilfe bleibt in diesem Fenster.</translation>
    </message>
</context>
<context>
    <name>frmMain</name>
    <message>
        <source>Palette</source>
        <translation>Palette</translation>
    </message>
    <message>
        <source>Menu bar</source>
        <translation>Menüleiste</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save &amp;As</source>
        <translation>Speichern &amp;unter</translation>
    </message>
    <message>
        <source>&amp;Import...</source>
        <translation>&amp;Importieren...</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>&amp;Exportieren...</translation>
    </message>
    <message>
        <source>Recover &amp;Unsaved Work...</source>
        <translation>Ungespeicherte Arbeit &amp;wiederherstellen...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Cut</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>Co&amp;py</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Pa&amp;ste</source>
        <translation>E&amp;infügen</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>&amp;Ersetzen</translation>
    </message>
    <message>
        <source>E&amp;dit Colour</source>
        <translation>&amp;Farbe bearbeiten</translation>
    </message>
    <message>
        <source>Edit &amp;Tribes</source>
        <translation>&amp;Stämme bearbeiten</translation>
    </message>
    <message>
        <source>Co&amp;mpare With...</source>
        <translation>&amp;Vergleichen mit...</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Preview Picture...</source>
        <translation>&amp;Vorschaubild...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>He&amp;lp</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;About Terravane Palette Editor</source>
        <translation>Ü&amp;ber Terravane Palette Editor</translation>
    </message>
    <message>
        <source>Recen&amp;t Palettes</source>
        <translation>&amp;Zuletzt geöffnete Paletten</translation>
    </message>
    <message>
        <source>&amp;Clear List</source>
        <translation>Liste &amp;leeren</translation>
    </message>
</context>
<context>
    <name>frmPreview</name>
    <message>
        <source>Preview Picture</source>
        <translation>Vorschaubild</translation>
    </message>
    <message>
        <source>&amp;Open Picture...</source>
        <translation>Bild ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>&amp;Zoom:</source>
        <translation>&amp;Zoom:</translation>
    </message>
    <message>
        <source>%1×</source>
        <translation>%1×</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>&amp;Vision:</source>
        <translation>&amp;Sehweise:</translation>
    </message>
    <message>
        <source>Normal vision</source>
        <translation>Normales Sehen</translation>
    </message>
    <message>
        <source>Protanopia</source>
        <translation>Protanopie</translation>
    </message>
    <message>
        <source>Deuteranopia</source>
        <translation>Deuteranopie</translation>
    </message>
    <message>
        <source>Tritanopia</source>
        <translation>Tritanopie</translation>
    </message>
    <message>
        <source>Vision</source>
        <translation>Sehweise</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Indexed pictures (%1)</source>
        <translation>Indizierte Bilder (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Preview Picture - %1</source>
        <translation>Vorschaubild - %1</translation>
    </message>
    <message>
        <source>%1: %2 × %3 pixels, drawn through the palette being edited.</source>
        <translation>%1: %2 × %3 Pixel, gezeichnet mit der bearbeiteten Palette.</translation>
    </message>
</context>
<context>
    <name>frmReplace</name>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Select RGB or HSL Replace</source>
        <translation>Ersetzen in RGB oder HSL</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Ton</translation>
    </message>
    <message>
        <source>Sat.</source>
        <translation>Sätt.</translation>
    </message>
    <message>
        <source>Lum.</source>
        <translation>Hell.</translation>
    </message>
    <message>
        <source>Find What:</source>
        <translation>Suchen nach:</translation>
    </message>
    <message>
        <source>Replace With:</source>
        <translation>Ersetzen mit:</translation>
    </message>
    <message>
        <source>From Row:</source>
        <translation>Von Zeile:</translation>
    </message>
    <message>
        <source>To Row:</source>
        <translation>Bis:</translation>
    </message>
    <message>
        <source>Use ? as a wildcard</source>
        <translation>? steht für jeden Wert</translation>
    </message>
    <message>
        <source>Replace All</source>
        <translation>Alle ersetzen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Find red</source>
        <translation>Rot suchen</translation>
    </message>
    <message>
        <source>Find green</source>
        <translation>Grün suchen</translation>
    </message>
    <message>
        <source>Find blue</source>
        <translation>Blau suchen</translation>
    </message>
    <message>
        <source>Find hue</source>
        <translation>Farbton suchen</translation>
    </message>
    <message>
        <source>Find saturation</source>
        <translation>Sättigung suchen</translation>
    </message>
    <message>
        <source>Find luminance</source>
        <translation>Helligkeit suchen</translation>
    </message>
    <message>
        <source>Replace with red</source>
        <translation>Ersetzen mit Rot</translation>
    </message>
    <message>
        <source>Replace with green</source>
        <translation>Ersetzen mit Grün</translation>
    </message>
    <message>
        <source>Replace with blue</source>
        <translation>Ersetzen mit Blau</translation>
    </message>
    <message>
        <source>Replace with hue</source>
        <translation>Ersetzen mit Farbton</translation>
    </message>
    <message>
        <source>Replace with saturation</source>
        <translation>Ersetzen mit Sättigung</translation>
    </message>
    <message>
        <source>Replace with luminance</source>
        <translation>Ersetzen mit Helligkeit</translation>
    </message>
    <message>
        <source>From row</source>
        <translation>Von Zeile</translation>
    </message>
    <message>
        <source>To row</source>
        <translation>Bis Zeile</translation>
    </message>
    <message>
        <source>RGB</source>
        <translation>RGB</translation>
    </message>
    <message>
        <source>Find and replace red, green and blue</source>
        <translation>Rot, Grün und Blau suchen und ersetzen</translation>
    </message>
    <message>
        <source>HSL</source>
        <translation>HSL</translation>
    </message>
    <message>
        <source>Find and replace hue, saturation and luminance</source>
        <translation>Farbton, Sättigung und Helligkeit suchen und ersetzen</translation>
    </message>
</context>
<context>
    <name>frmTribes</name>
    <message>
        <source>Normal Vision</source>
        <translation>Normales Sehen</translation>
    </message>
    <message>
        <source>As Seen with Protanopia</source>
        <translation>Gesehen mit Protanopie</translation>
    </message>
    <message>
        <source>As Seen with Deuteranopia</source>
        <translation>Gesehen mit Deuteranopie</translation>
    </message>
    <message>
        <source>As Seen with Tritanopia</source>
        <translation>Gesehen mit Tritanopie</translation>
    </message>
    <message>
        <source>Edit Tribe Colours</source>
        <translation>Stammesfarben bearbeiten</translation>
    </message>
    <message>
        <source>Preview Image</source>
        <translation>Vorschaubild</translation>
    </message>
    <message>
        <source>Change Colour</source>
        <translation>Farbe ändern</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>Custom Colours</source>
        <translation>Eigene Farben</translation>
    </message>
    <message>
        <source>Original Terravane Colours</source>
        <translation>Terravane-Originalfarben</translation>
    </message>
    <message>
        <source>Colour Palette</source>
        <translation>Farbpalette</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>The colour swatch %1 could not be created: %2</source>
        <translation>Das Farbfeld %1 konnte nicht erstellt werden: %2</translation>
    </message>
    <message>
        <source>Original blue tribe colour</source>
        <translation>Originalfarbe des blauen Stammes</translation>
    </message>
    <message>
        <source>Original red tribe colour</source>
        <translation>Originalfarbe des roten Stammes</translation>
    </message>
    <message>
        <source>Original yellow tribe colour</source>
        <translation>Originalfarbe des gelben Stammes</translation>
    </message>
    <message>
        <source>Original green tribe colour</source>
        <translation>Originalfarbe des grünen Stammes</translation>
    </message>
    <message>
        <source>Dark blue palette colour</source>
        <translation>Palettenfarbe Dunkelblau</translation>
    </message>
    <message>
        <source>Blue palette colour</source>
        <translation>Palettenfarbe Blau</translation>
    </message>
    <message>
        <source>Cyan palette colour</source>
        <translation>Palettenfarbe Cyan</translation>
    </message>
    <message>
        <source>Green palette colour</source>
        <translation>Palettenfarbe Grün</translation>
    </message>
    <message>
        <source>Dark green palette colour</source>
        <translation>Palettenfarbe Dunkelgrün</translation>
    </message>
    <message>
        <source>Brown palette colour</source>
        <translation>Palettenfarbe Braun</translation>
    </message>
    <message>
        <source>Yellow palette colour</source>
        <translation>Palettenfarbe Gelb</translation>
    </message>
    <message>
        <source>Orange palette colour</source>
        <translation>Palettenfarbe Orange</translation>
    </message>
    <message>
        <source>Red palette colour</source>
        <translation>Palettenfarbe Rot</translation>
    </message>
    <message>
        <source>Purple palette colour</source>
        <translation>Palettenfarbe Violett</translation>
    </message>
    <message>
        <source>Black palette colour</source>
        <translation>Palettenfarbe Schwarz</translation>
    </message>
    <message>
        <source>White palette colour</source>
        <translation>Palettenfarbe Weiß</translation>
    </message>
    <message>
        <source>New blue tribe colour</source>
        <translation>Neue Farbe des blauen Stammes</translation>
    </message>
    <message>
        <source>New red tribe colour</source>
        <translation>Neue Farbe des roten Stammes</translation>
    </message>
    <message>
        <source>New yellow tribe colour</source>
        <translation>Neue Farbe des gelben Stammes</translation>
    </message>
    <message>
        <source>New green tribe colour</source>
        <translation>Neue Farbe des grünen Stammes</translation>
    </message>
    <message>
        <source>The tribe being edited; press for the next tribe</source>
        <translation>Der Stamm in Bearbeitung; drücken für den nächsten Stamm</translation>
    </message>
    <message>
        <source>Shade %1</source>
        <translation>Schattierung %1</translation>
    </message>
    <message>
        <source>Red %1, green %2, blue %3</source>
        <translation>Rot %1, Grün %2, Blau %3</translation>
    </message>
    <message>
        <source>Preview image</source>
        <translation>Vorschaubild</translation>
    </message>
</context>
</TS>
