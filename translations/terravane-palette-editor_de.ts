<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>ColourText</name>
    <message>
        <source>Line %1 of the text: %2</source>
        <translation>Zeile %1 des Textes: %2</translation>
    </message>
    <message>
        <source>The text is too long to be a palette (more than %1 characters).</source>
        <translation>Der Text ist zu lang für eine Palette (mehr als %1 Zeichen).</translation>
    </message>
    <message>
        <source>The text</source>
        <translation>Der Text</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a colour of six hex digits (#rrggbb)</source>
        <translation>„%1“ ist keine Farbe aus sechs Hexadezimalziffern (#rrggbb)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is neither #rrggbb nor red, green and blue</source>
        <translation>„%1“ ist weder #rrggbb noch Rot, Grün und Blau</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a number from 0 to 255</source>
        <translation>„%1“ ist keine Zahl von 0 bis 255</translation>
    </message>
    <message>
        <source>The text holds no colours.</source>
        <translation>Der Text enthält keine Farben.</translation>
    </message>
</context>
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
    <name>ColoursFromPicture</name>
    <message>
        <source>The entries to fill must be a range within 0 to 255.</source>
        <translation>Die zu füllenden Einträge müssen ein Bereich zwischen 0 und 255 sein.</translation>
    </message>
    <message>
        <source>There is no picture to take colours from.</source>
        <translation>Es gibt kein Bild, aus dem Farben genommen werden können.</translation>
    </message>
    <message>
        <source>The quantizer could not start.</source>
        <translation>Der Quantisierer konnte nicht starten.</translation>
    </message>
    <message>
        <source>The quantizer cannot take this picture.</source>
        <translation>Der Quantisierer kann dieses Bild nicht verarbeiten.</translation>
    </message>
    <message>
        <source>The quantizer found no colours in the picture.</source>
        <translation>Der Quantisierer hat im Bild keine Farben gefunden.</translation>
    </message>
    <message>
        <source>There are no entries to fill.</source>
        <translation>Es gibt keine zu füllenden Einträge.</translation>
    </message>
    <message>
        <source>Stopped before the colours were found.</source>
        <translation>Angehalten, bevor die Farben gefunden waren.</translation>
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
    <name>EntryCommands</name>
    <message>
        <source>no entries</source>
        <translation>keine Einträge</translation>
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
        <source>%1 entries from %2 to %3</source>
        <translation>%1 Einträge von %2 bis %3</translation>
    </message>
    <message>
        <source>Gradient in RGB: %1</source>
        <translation>Farbverlauf in RGB: %1</translation>
    </message>
    <message>
        <source>Gradient in HSL: %1</source>
        <translation>Farbverlauf in HSL: %1</translation>
    </message>
    <message>
        <source>Gradient in OKLab: %1</source>
        <translation>Farbverlauf in OKLab: %1</translation>
    </message>
    <message>
        <source>Reverse: %1</source>
        <translation>Umkehren: %1</translation>
    </message>
    <message>
        <source>Sort by hue: %1</source>
        <translation>Nach Farbton sortieren: %1</translation>
    </message>
    <message>
        <source>Sort by luminance: %1</source>
        <translation>Nach Helligkeit sortieren: %1</translation>
    </message>
    <message>
        <source>Sort by saturation: %1</source>
        <translation>Nach Sättigung sortieren: %1</translation>
    </message>
    <message>
        <source>Swap: entries %1 and %2</source>
        <translation>Tauschen: Einträge %1 und %2</translation>
    </message>
    <message>
        <source>Adjust: %1</source>
        <translation>Anpassen: %1</translation>
    </message>
    <message>
        <source>Copy %1 to %2</source>
        <translation>%1 nach %2 kopieren</translation>
    </message>
    <message>
        <source>Move %1 to %2</source>
        <translation>%1 nach %2 verschieben</translation>
    </message>
    <message>
        <source>Paste: %1</source>
        <translation>Einfügen: %1</translation>
    </message>
    <message>
        <source>None of the %1 colours pasted: there is no entry to take them.</source>
        <translation>Keine der %1 Farben eingefügt: Es gibt keinen Eintrag, der sie aufnimmt.</translation>
    </message>
    <message>
        <source>%1 of the %2 colours pasted, into %3; the other %4 had no entry to go to.</source>
        <translation>%1 der %2 Farben eingefügt, in %3; für die übrigen %4 gab es keinen Eintrag mehr.</translation>
    </message>
    <message>
        <source>Sort by usage: %1</source>
        <translation>Nach Nutzung sortieren: %1</translation>
    </message>
    <message>
        <source>Sort by OKLab lightness: %1</source>
        <translation>Nach OKLab-Helligkeit sortieren: %1</translation>
    </message>
    <message>
        <source>Sort by hue, highest first: %1</source>
        <translation>Nach Farbton absteigend sortieren: %1</translation>
    </message>
    <message>
        <source>Sort by luminance, highest first: %1</source>
        <translation>Nach Helligkeit absteigend sortieren: %1</translation>
    </message>
    <message>
        <source>Sort by saturation, highest first: %1</source>
        <translation>Nach Sättigung absteigend sortieren: %1</translation>
    </message>
    <message>
        <source>Sort by OKLab lightness, highest first: %1</source>
        <translation>Nach OKLab-Helligkeit absteigend sortieren: %1</translation>
    </message>
</context>
<context>
    <name>EntryRange</name>
    <message>
        <source>Give the entries as ranges, such as 0..215, 248..255.</source>
        <translation>Geben Sie die Einträge als Bereiche an, etwa 0..215, 248..255.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an entry or a range of entries such as 0..215.</source>
        <translation>„%1“ ist weder ein Eintrag noch ein Bereich von Einträgen wie 0..215.</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: the entries run from 0 to 255.</source>
        <translation>„%1“: Die Einträge reichen von 0 bis 255.</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: a range runs from the lower entry to the higher.</source>
        <translation>„%1“: Ein Bereich reicht vom niedrigeren zum höheren Eintrag.</translation>
    </message>
</context>
<context>
    <name>FileResult</name>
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
        <source>%1 was not exported: choose a name ending in .gpl, .pal, .act, .hex, .png or .dat.</source>
        <translation>%1 wurde nicht exportiert: Wählen Sie einen Namen mit der Endung .gpl, .pal, .act, .hex, .png oder .dat.</translation>
    </message>
    <message>
        <source>Error exporting %1: %2.</source>
        <translation>Fehler beim Exportieren von %1: %2.</translation>
    </message>
    <message>
        <source>%1 is being written by another program</source>
        <translation>%1 wird gerade von einem anderen Programm geschrieben</translation>
    </message>
    <message>
        <source>not a file</source>
        <translation>keine Datei</translation>
    </message>
    <message>
        <source>an entry holds no colour value</source>
        <translation>ein Eintrag enthält keinen Farbwert</translation>
    </message>
    <message>
        <source>a remapped picture is saved as .png or .bmp</source>
        <translation>ein umgerechnetes Bild wird als .png oder .bmp gespeichert</translation>
    </message>
    <message>
        <source>the picture could not be encoded</source>
        <translation>das Bild konnte nicht kodiert werden</translation>
    </message>
    <message>
        <source>the write failed</source>
        <translation>das Schreiben ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>%1: not written: %2.</source>
        <translation>%1: nicht geschrieben: %2.</translation>
    </message>
    <message>
        <source>The file length of %1 is %2 bytes. This is not a 1024 byte palette file.</source>
        <translation>Die Datei %1 ist %2 Byte lang. Das ist keine Palettendatei mit 1024 Byte.</translation>
    </message>
    <message>
        <source>Error reading %1</source>
        <translation>Fehler beim Lesen von %1</translation>
    </message>
    <message>
        <source>Error saving %1. Check that file properties are not set to read-only.</source>
        <translation>Fehler beim Speichern von %1. Prüfen Sie, ob die Datei schreibgeschützt ist.</translation>
    </message>
    <message>
        <source>%1: the file holds no colours.</source>
        <translation>%1: Die Datei enthält keine Farben.</translation>
    </message>
</context>
<context>
    <name>History</name>
    <message>
        <source>red %1</source>
        <translation>Rot %1</translation>
    </message>
    <message>
        <source>green %1</source>
        <translation>Grün %1</translation>
    </message>
    <message>
        <source>blue %1</source>
        <translation>Blau %1</translation>
    </message>
    <message>
        <source>hue %1</source>
        <translation>Farbton %1</translation>
    </message>
    <message>
        <source>saturation %1</source>
        <translation>Sättigung %1</translation>
    </message>
    <message>
        <source>luminance %1</source>
        <translation>Helligkeit %1</translation>
    </message>
    <message>
        <source>Typed %1 at entry %2</source>
        <translation>%1 bei Eintrag %2 eingegeben</translation>
    </message>
</context>
<context>
    <name>HistoryDock</name>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
</context>
<context>
    <name>IndexedArt</name>
    <message>
        <source>%1 is %2 x %3 pixels: pictures of at most %4 pixels on a side and %5 million pixels in all are read.</source>
        <translation>%1 ist %2 x %3 Pixel groß: Gelesen werden Bilder mit höchstens %4 Pixeln je Seite und %5 Millionen Pixeln insgesamt.</translation>
    </message>
    <message>
        <source>%1 is not an indexed picture: its pixels hold colours, not palette entries.</source>
        <translation>%1 ist kein indiziertes Bild: Seine Pixel enthalten Farben, keine Paletteneinträge.</translation>
    </message>
    <message>
        <source>Cannot read %1 as a picture: the GIF data is damaged.</source>
        <translation>%1 kann nicht als Bild gelesen werden: Die GIF-Daten sind beschädigt.</translation>
    </message>
    <message>
        <source>%1 is an animated GIF: only pictures of one frame are read.</source>
        <translation>%1 ist ein animiertes GIF: Gelesen werden nur Bilder aus einem Einzelbild.</translation>
    </message>
    <message>
        <source>%1: a GIF whose picture does not fill its screen is not read.</source>
        <translation>%1: Ein GIF, dessen Bild seine Fläche nicht ausfüllt, wird nicht gelesen.</translation>
    </message>
    <message>
        <source>%1: not enough memory to read the picture.</source>
        <translation>%1: Nicht genug Speicher, um das Bild zu lesen.</translation>
    </message>
    <message>
        <source>Cannot read %1 as a picture: the BMP header is damaged.</source>
        <translation>%1 kann nicht als Bild gelesen werden: Der BMP-Kopf ist beschädigt.</translation>
    </message>
    <message>
        <source>Cannot read %1 as a picture: the BMP data is cut short.</source>
        <translation>%1 kann nicht als Bild gelesen werden: Die BMP-Daten sind unvollständig.</translation>
    </message>
    <message>
        <source>Cannot read %1 as a picture: it is no PNG, BMP or GIF file.</source>
        <translation>%1 kann nicht als Bild gelesen werden: Es ist keine PNG-, BMP- oder GIF-Datei.</translation>
    </message>
    <message>
        <source>%1 is being written by another program.</source>
        <translation>%1 wird gerade von einem anderen Programm geschrieben.</translation>
    </message>
    <message>
        <source>%1: would write %2</source>
        <translation>%1: würde %2 schreiben</translation>
    </message>
    <message>
        <source>%1: renumbered</source>
        <translation>%1: neu nummeriert</translation>
    </message>
    <message>
        <source>%1: renumbered into %2</source>
        <translation>%1: neu nummeriert in %2</translation>
    </message>
    <message>
        <source>%1: left alone: its colour table differs from the palette at %2.</source>
        <translation>%1: unverändert gelassen: Seine Farbtabelle weicht bei %2 von der Palette ab.</translation>
    </message>
</context>
<context>
    <name>IndexedArt::Usage</name>
    <message>
        <source>Entry %1: used by no picture</source>
        <translation>Eintrag %1: von keinem Bild verwendet</translation>
    </message>
    <message>
        <source>1 pixel</source>
        <translation>1 Pixel</translation>
    </message>
    <message>
        <source>%1 pixels</source>
        <translation>%1 Pixel</translation>
    </message>
    <message>
        <source>1 picture</source>
        <translation>1 Bild</translation>
    </message>
    <message>
        <source>%1 pictures</source>
        <translation>%1 Bildern</translation>
    </message>
    <message>
        <source>Entry %1: used by %2, %3</source>
        <translation>Eintrag %1: verwendet von %2, %3</translation>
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
        <source>All palettes (%1)</source>
        <translation>Alle Paletten (%1)</translation>
    </message>
    <message>
        <source>PNG picture</source>
        <translation>PNG-Bild</translation>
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
        <source>%1 exported (%2)</source>
        <translation>%1 exportiert (%2)</translation>
    </message>
    <message>
        <source>%1 saved</source>
        <translation>%1 gespeichert</translation>
    </message>
    <message>
        <source>The help file %1 cannot be found.</source>
        <translation>Die Hilfedatei %1 wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>New palette</source>
        <translation>Neue Palette</translation>
    </message>
    <message>
        <source>Opened %1</source>
        <translation>%1 geöffnet</translation>
    </message>
    <message>
        <source>Save changes to %1 before closing?</source>
        <translation>Änderungen an %1 vor dem Schließen speichern?</translation>
    </message>
    <message>
        <source>Save changes to the new palette before closing?</source>
        <translation>Änderungen an der neuen Palette vor dem Schließen speichern?</translation>
    </message>
    <message>
        <source>Restored unsaved work</source>
        <translation>Ungesicherte Arbeit wiederhergestellt</translation>
    </message>
    <message>
        <source>Replace All: 1 entry
Replace All (1 entry)</source>
        <translation>Alle ersetzen: 1 Eintrag
Alle ersetzen (1 Eintrag)</translation>
    </message>
    <message>
        <source>Replace All: %1 entries
Replace All (%1 entries)</source>
        <translation>Alle ersetzen: %1 Einträge
Alle ersetzen (%1 Einträge)</translation>
    </message>
    <message>
        <source>Tribe colours</source>
        <translation>Stammesfarben</translation>
    </message>
    <message>
        <source>Take Theirs at entry %1</source>
        <translation>Andere übernommen bei Eintrag %1</translation>
    </message>
    <message>
        <source>Imported %1</source>
        <translation>%1 importiert</translation>
    </message>
    <message numerus="yes">
        <source>%n colours imported into %1</source>
        <translation>
            <numerusform>%n Farbe in %1 importiert</numerusform>
            <numerusform>%n Farben in %1 importiert</numerusform>
        </translation>
    </message>
    <message>
        <source> and </source>
        <translation> und </translation>
    </message>
    <message>
        <source>%1 was changed by another program since it was opened. Overwrite it?</source>
        <translation>%1 wurde seit dem Öffnen von einem anderen Programm geändert. Überschreiben?</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>Überschreiben</translation>
    </message>
    <message>
        <source>Undo at entry %1</source>
        <translation>Rückgängig bei Eintrag %1</translation>
    </message>
    <message>
        <source>Edit Colour at entry %1</source>
        <translation>Farbe bearbeitet bei Eintrag %1</translation>
    </message>
    <message>
        <source>Cut entry %1</source>
        <translation>Eintrag %1 ausgeschnitten</translation>
    </message>
    <message>
        <source>Paste into entry %1</source>
        <translation>In Eintrag %1 eingefügt</translation>
    </message>
    <message>
        <source>The history is full (%1): its oldest steps are dropped as new ones come.</source>
        <translation>Der Verlauf ist voll (%1): Seine ältesten Schritte fallen weg, wenn neue hinzukommen.</translation>
    </message>
    <message>
        <source>Save changes to %1 before opening another palette?</source>
        <translation>Änderungen an %1 speichern, bevor eine andere Palette geöffnet wird?</translation>
    </message>
    <message>
        <source>Save changes to the new palette before opening another palette?</source>
        <translation>Änderungen an der neuen Palette speichern, bevor eine andere Palette geöffnet wird?</translation>
    </message>
    <message>
        <source>Save changes to %1 before starting a new palette?</source>
        <translation>Änderungen an %1 speichern, bevor eine neue Palette begonnen wird?</translation>
    </message>
    <message>
        <source>Save changes to the new palette before starting another one?</source>
        <translation>Änderungen an der neuen Palette speichern, bevor eine weitere begonnen wird?</translation>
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
    <message>
        <source>the file is %1 bytes long; text palettes of more than %2 bytes (1 MB) are not read</source>
        <translation>die Datei ist %1 Byte lang; Textpaletten mit mehr als %2 Byte (1 MB) werden nicht gelesen</translation>
    </message>
    <message>
        <source>the file has more than %1 lines; text palettes of more are not read</source>
        <translation>die Datei hat mehr als %1 Zeilen; längere Textpaletten werden nicht gelesen</translation>
    </message>
    <message>
        <source>it is %1, not a regular file</source>
        <translation>sie ist %1, keine normale Datei</translation>
    </message>
</context>
<context>
    <name>PictureCanvas</name>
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
</context>
<context>
    <name>PictureFile</name>
    <message>
        <source>it is %1 pixels, and pictures of at most %2 pixels on a side and %3 million pixels in all are read</source>
        <translation>es hat %1 Pixel, und gelesen werden Bilder mit höchstens %2 Pixeln je Seite und %3 Millionen Pixeln insgesamt</translation>
    </message>
    <message>
        <source>Cannot read %1 as a picture: %2.</source>
        <translation>%1 kann nicht als Bild gelesen werden: %2.</translation>
    </message>
    <message>
        <source>Cannot open %1: there is no such file.</source>
        <translation>%1 kann nicht geöffnet werden: Diese Datei gibt es nicht.</translation>
    </message>
    <message>
        <source>Cannot open %1: it is %2, not a regular file.</source>
        <translation>%1 kann nicht geöffnet werden: Es ist %2, keine normale Datei.</translation>
    </message>
    <message>
        <source>there is not enough memory for its %1 pixels</source>
        <translation>für seine %1 Pixel ist nicht genug Speicher frei</translation>
    </message>
    <message>
        <source>Not enough memory to read %1 (%2).</source>
        <translation>Nicht genug Speicher, um %1 zu lesen (%2).</translation>
    </message>
    <message>
        <source>Cannot read %1 as a picture: the file is %2 MB, and picture files of at most %3 MB are read.</source>
        <translation>%1 kann nicht als Bild gelesen werden: Die Datei ist %2 MB groß, und gelesen werden Bilddateien von höchstens %3 MB.</translation>
    </message>
    <message>
        <source>Not enough memory to read %1 (%2 MB).</source>
        <translation>Nicht genug Speicher, um %1 zu lesen (%2 MB).</translation>
    </message>
    <message>
        <source>the file is cut short</source>
        <translation>die Datei ist abgeschnitten</translation>
    </message>
    <message>
        <source>this TGA variant cannot be read: only uncompressed true-colour TGA files with the TGA 2.0 footer are</source>
        <translation>diese TGA-Variante kann nicht gelesen werden: Gelesen werden nur unkomprimierte Echtfarben-TGA-Dateien mit dem TGA-2.0-Abschluss</translation>
    </message>
</context>
<context>
    <name>PicturePreview</name>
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
        <source>%1 is a 16-bit greyscale picture: it has no palette indices for the palette to colour. Choose an 8-bit indexed picture.</source>
        <translation>%1 ist ein 16-Bit-Graustufenbild: Es hat keine Palettenindizes, die die Palette einfärben könnte. Wählen Sie ein indiziertes 8-Bit-Bild.</translation>
    </message>
    <message>
        <source>Cannot open %1: Preview Picture opens only pictures whose names are UTF-8.</source>
        <translation>%1 kann nicht geöffnet werden: Vorschaubild öffnet nur Bilder, deren Namen UTF-8 sind.</translation>
    </message>
</context>
<context>
    <name>PosixName</name>
    <message>
        <source>a folder</source>
        <translation>ein Ordner</translation>
    </message>
    <message>
        <source>a FIFO (a named pipe)</source>
        <translation>ein FIFO (eine benannte Pipe)</translation>
    </message>
    <message>
        <source>a device</source>
        <translation>ein Gerät</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>ein Socket</translation>
    </message>
    <message>
        <source>another kind of file</source>
        <translation>eine andere Art von Datei</translation>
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
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>RecentMenu</name>
    <message>
        <source>&amp;Clear List</source>
        <translation>Liste &amp;leeren</translation>
    </message>
</context>
<context>
    <name>Remap</name>
    <message>
        <source>There is no picture to remap.</source>
        <translation>Es gibt kein Bild zum Umrechnen.</translation>
    </message>
    <message>
        <source>The transparent entry must be one of 0 to 255.</source>
        <translation>Der transparente Eintrag muss zwischen 0 und 255 liegen.</translation>
    </message>
    <message>
        <source>No entry is allowed: allow at least one entry for the picture&apos;s colours.</source>
        <translation>Kein Eintrag ist erlaubt: Erlauben Sie mindestens einen Eintrag für die Farben des Bildes.</translation>
    </message>
    <message>
        <source>There is not enough memory for a picture of %1 x %2 pixels.</source>
        <translation>Für ein Bild mit %1 x %2 Pixeln reicht der Speicher nicht.</translation>
    </message>
    <message>
        <source>The remap was cancelled.</source>
        <translation>Die Umrechnung wurde abgebrochen.</translation>
    </message>
    <message>
        <source>CIEDE2000 from the original: no pixels to compare</source>
        <translation>CIEDE2000 zum Original: keine Pixel zum Vergleichen</translation>
    </message>
    <message>
        <source>CIEDE2000 from the original: mean %1, 95th percentile %2</source>
        <translation>CIEDE2000 zum Original: Mittelwert %1, 95. Perzentil %2</translation>
    </message>
</context>
<context>
    <name>Reordering</name>
    <message>
        <source>&quot;%1&quot; is not an entry or a range of entries, &apos;=&apos;, and the entries they go to (such as 16..31=64..79 or 5=9)</source>
        <translation>„%1“ ist kein Eintrag oder Bereich von Einträgen, gefolgt von „=“ und den Einträgen, zu denen sie gehen (etwa 16..31=64..79 oder 5=9)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; maps %2 entries to %3</source>
        <translation>„%1“ ordnet %2 Einträge %3 Einträgen zu</translation>
    </message>
    <message>
        <source>entry %1 is mapped twice</source>
        <translation>Eintrag %1 ist doppelt zugeordnet</translation>
    </message>
    <message>
        <source>the map names no entries</source>
        <translation>die Zuordnung nennt keine Einträge</translation>
    </message>
    <message>
        <source>the new palette has no entry of the colour of %1</source>
        <translation>die neue Palette hat keinen Eintrag in der Farbe von %1</translation>
    </message>
    <message>
        <source>the new palette holds the colour of %1 in more than one entry</source>
        <translation>die neue Palette enthält die Farbe von %1 in mehr als einem Eintrag</translation>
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
    <name>SafeSave</name>
    <message>
        <source>%1 is being written by another program</source>
        <translation>%1 wird gerade von einem anderen Programm geschrieben</translation>
    </message>
    <message>
        <source>The disk is full.</source>
        <translation>Der Datenträger ist voll.</translation>
    </message>
    <message>
        <source>The file is too large.</source>
        <translation>Die Datei ist zu groß.</translation>
    </message>
    <message>
        <source>Permission denied.</source>
        <translation>Zugriff verweigert.</translation>
    </message>
</context>
<context>
    <name>SwatchBoard</name>
    <message>
        <source>Palette swatches</source>
        <translation>Palettenfelder</translation>
    </message>
    <message>
        <source>Entry %1: %2, %3, %4 (#%5)</source>
        <translation>Eintrag %1: %2, %3, %4 (#%5)</translation>
    </message>
    <message>
        <source>Entry %1: %2, %3, %4</source>
        <translation>Eintrag %1: %2, %3, %4</translation>
    </message>
</context>
<context>
    <name>SwatchDock</name>
    <message>
        <source>Swatches</source>
        <translation>Farbfelder</translation>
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
        <source>Error reading %1</source>
        <translation>Fehler beim Lesen von %1</translation>
    </message>
    <message>
        <source>Unsaved work is not kept: %1 is a link.</source>
        <translation>Ungespeicherte Arbeit wird nicht aufbewahrt: %1 ist eine Verknüpfung.</translation>
    </message>
    <message>
        <source>Unsaved work is not kept: %1 belongs to another user.</source>
        <translation>Ungespeicherte Arbeit wird nicht aufbewahrt: %1 gehört einem anderen Benutzer.</translation>
    </message>
    <message>
        <source>Unsaved work is not kept: other users can write to %1.</source>
        <translation>Ungespeicherte Arbeit wird nicht aufbewahrt: Andere Benutzer können in %1 schreiben.</translation>
    </message>
    <message>
        <source>Unsaved work is not kept: %1 cannot be used (%2).</source>
        <translation>Ungespeicherte Arbeit wird nicht aufbewahrt: %1 kann nicht verwendet werden (%2).</translation>
    </message>
    <message>
        <source>No unsaved work was kept.</source>
        <translation>Es wurde keine ungespeicherte Arbeit aufbewahrt.</translation>
    </message>
    <message>
        <source>Unsaved work could not be kept: disk full</source>
        <translation>Ungespeicherte Arbeit konnte nicht aufbewahrt werden: Datenträger voll</translation>
    </message>
    <message>
        <source>Unsaved work could not be kept: %1</source>
        <translation>Ungespeicherte Arbeit konnte nicht aufbewahrt werden: %1</translation>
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
        <source>Edits Terravane palette (pal*.dat) files which define the colours used for rendering screen graphics.</source>
        <translation>Bearbeitet Terravane-Palettendateien (pal*.dat), die die Farben der Bildschirmgrafik festlegen.</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>© 2026 Terravane Palette Editor contributors</source>
        <translation>© 2026 Mitwirkende am Terravane Palette Editor</translation>
    </message>
</context>
<context>
    <name>frmAdjust</name>
    <message>
        <source>Adjust</source>
        <translation>Anpassen</translation>
    </message>
    <message>
        <source>Adjust %1.</source>
        <translation>%1 anpassen.</translation>
    </message>
    <message>
        <source>&amp;Hue</source>
        <translation>&amp;Farbton</translation>
    </message>
    <message>
        <source>&amp;Saturation</source>
        <translation>&amp;Sättigung</translation>
    </message>
    <message>
        <source>&amp;Lightness</source>
        <translation>&amp;Helligkeit</translation>
    </message>
    <message>
        <source>&amp;Brightness</source>
        <translation>&amp;Leuchtkraft</translation>
    </message>
    <message>
        <source>&amp;Contrast (%)</source>
        <translation>&amp;Kontrast (%)</translation>
    </message>
</context>
<context>
    <name>frmApplyOrder</name>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>und %n weiteres</numerusform>
            <numerusform>und %n weitere</numerusform>
        </translation>
    </message>
    <message>
        <source>Apply Order to Pictures</source>
        <translation>Reihenfolge auf Bilder anwenden</translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>Add &amp;Pictures...</source>
        <translation>&amp;Bilder hinzufügen...</translation>
    </message>
    <message>
        <source>Add &amp;Folder...</source>
        <translation>&amp;Ordner hinzufügen...</translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation>&amp;Leeren</translation>
    </message>
    <message>
        <source>The pictures are drawn with the palette &amp;as it was at:</source>
        <translation>Die Bilder sind mit der Palette gezeichnet, &amp;wie sie war bei:</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Vorher</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Nachher</translation>
    </message>
    <message>
        <source>Before:</source>
        <translation>Vorher:</translation>
    </message>
    <message>
        <source>After, under the palette as it is now:</source>
        <translation>Nachher, mit der Palette, wie sie jetzt ist:</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>Schreiben</translation>
    </message>
    <message>
        <source>Into the &amp;folder:</source>
        <translation>In den &amp;Ordner:</translation>
    </message>
    <message>
        <source>Folder to write into</source>
        <translation>Ordner, in den geschrieben wird</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Durchsuchen...</translation>
    </message>
    <message>
        <source>&amp;In place, over the pictures</source>
        <translation>&amp;Direkt, über die Bilder</translation>
    </message>
    <message>
        <source>Also renumber pictures whose colour table is &amp;not this palette</source>
        <translation>Auch Bilder neu nummerieren, deren Farbtabelle &amp;nicht diese Palette ist</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Anwenden</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>%1 (saved)</source>
        <translation>%1 (gespeichert)</translation>
    </message>
    <message>
        <source>Indexed pictures (*.png *.bmp *.gif)</source>
        <translation>Indizierte Bilder (*.png *.bmp *.gif)</translation>
    </message>
    <message>
        <source>The palette at that step cannot be told: restoring unsaved work lies between. Choose a later step.</source>
        <translation>Die Palette bei diesem Schritt lässt sich nicht bestimmen: Dazwischen liegt das Wiederherstellen ungesicherter Arbeit. Wählen Sie einen späteren Schritt.</translation>
    </message>
    <message>
        <source>Choose the pictures to renumber first.</source>
        <translation>Wählen Sie zuerst die Bilder, die neu nummeriert werden sollen.</translation>
    </message>
    <message>
        <source>Choose the folder to write the pictures into.</source>
        <translation>Wählen Sie den Ordner, in den die Bilder geschrieben werden.</translation>
    </message>
    <message>
        <source>Write Over</source>
        <translation>Überschreiben</translation>
    </message>
    <message>
        <source>%1: not written: the folder chosen holds the picture itself; choose another folder or In place.</source>
        <translation>%1: nicht geschrieben: Der gewählte Ordner enthält das Bild selbst; wählen Sie einen anderen Ordner oder „Direkt“.</translation>
    </message>
    <message>
        <source>The steps chosen move no entries: the pictures keep their entries and take the palette as their colour table.</source>
        <translation>Die gewählten Schritte verschieben keine Einträge: Die Bilder behalten ihre Einträge und erhalten die Palette als Farbtabelle.</translation>
    </message>
    <message>
        <source>These steps made colours rather than moving them, so their entries keep their pixels:
%1</source>
        <translation>Diese Schritte haben Farben erzeugt statt sie zu verschieben, daher behalten ihre Einträge ihre Pixel:
%1</translation>
    </message>
    <message numerus="yes">
        <source>Write over the pictures chosen (%n)? Only the pixels&apos; entries and the colour tables change; each picture keeps its look.</source>
        <translation>
            <numerusform>Das gewählte Bild (%n) überschreiben? Nur die Einträge der Pixel und die Farbtabelle ändern sich; es behält sein Aussehen.</numerusform>
            <numerusform>Die gewählten Bilder (%n) überschreiben? Nur die Einträge der Pixel und die Farbtabellen ändern sich; jedes Bild behält sein Aussehen.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Pictures renumbered in place: %n.</source>
        <translation>
            <numerusform>Direkt neu nummerierte Bilder: %n.</numerusform>
            <numerusform>Direkt neu nummerierte Bilder: %n.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Pictures renumbered into %1: %n.</source>
        <translation>
            <numerusform>Neu nummerierte Bilder in %1: %n.</numerusform>
            <numerusform>Neu nummerierte Bilder in %1: %n.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Pictures left alone, as their colour table is not this palette (check &quot;Also renumber&quot; to go on): %n
%1</source>
        <translation>
            <numerusform>Unverändert gelassene Bilder, da ihre Farbtabelle nicht diese Palette ist („Auch Bilder neu nummerieren“ wählen, um fortzufahren): %n
%1</numerusform>
            <numerusform>Unverändert gelassene Bilder, da ihre Farbtabelle nicht diese Palette ist („Auch Bilder neu nummerieren“ wählen, um fortzufahren): %n
%1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Pictures that failed: %n
%1</source>
        <translation>
            <numerusform>Fehlgeschlagene Bilder: %n
%1</numerusform>
            <numerusform>Fehlgeschlagene Bilder: %n
%1</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 (stepped back over)</source>
        <translation>%1 (zurückgenommen)</translation>
    </message>
</context>
<context>
    <name>frmColoursFromPicture</name>
    <message>
        <source>Colours from Picture</source>
        <translation>Farben aus Bild</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Durchsuchen...</translation>
    </message>
    <message>
        <source>Browse for the picture</source>
        <translation>Nach dem Bild suchen</translation>
    </message>
    <message>
        <source>&amp;Picture:</source>
        <translation>&amp;Bild:</translation>
    </message>
    <message>
        <source>&amp;Entries to fill:</source>
        <translation>Zu füllende &amp;Einträge:</translation>
    </message>
    <message>
        <source>Pictures (*.png *.bmp *.gif *.jpg *.jpeg *.tga *.webp)</source>
        <translation>Bilder (*.png *.bmp *.gif *.jpg *.jpeg *.tga *.webp)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Terravane Palette Editor</source>
        <translation>Terravane Palette Editor</translation>
    </message>
    <message>
        <source>A palette entry holds a value that is not a number from 0 to 255.</source>
        <translation>Ein Paletteneintrag enthält einen Wert, der keine Zahl von 0 bis 255 ist.</translation>
    </message>
    <message>
        <source>Colours from picture: entries %1 to %2</source>
        <translation>Farben aus Bild: Einträge %1 bis %2</translation>
    </message>
    <message>
        <source>Colours from picture: entries %1</source>
        <translation>Farben aus Bild: Einträge %1</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>Give the entries to fill, such as 128..191 or 0..215, 248..255.</source>
        <translation>Geben Sie die zu füllenden Einträge an, etwa 128..191 oder 0..215, 248..255.</translation>
    </message>
    <message>
        <source>This cannot be taken: %1</source>
        <translation>Das kann nicht übernommen werden: %1</translation>
    </message>
    <message>
        <source>1 entry: %1</source>
        <translation>1 Eintrag: %1</translation>
    </message>
    <message>
        <source>%1 entries: %2</source>
        <translation>%1 Einträge: %2</translation>
    </message>
    <message>
        <source>The entries to fill cannot be taken: %1</source>
        <translation>Die zu füllenden Einträge können nicht übernommen werden: %1</translation>
    </message>
    <message>
        <source>Choose the picture to take the colours from.</source>
        <translation>Wählen Sie das Bild, aus dem die Farben genommen werden.</translation>
    </message>
    <message>
        <source>Finding the picture&apos;s colours...</source>
        <translation>Die Farben des Bildes werden gesucht...</translation>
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
    <name>frmEntryUsage</name>
    <message>
        <source>Indexed pictures (*.png *.bmp *.gif)</source>
        <translation>Indizierte Bilder (*.png *.bmp *.gif)</translation>
    </message>
    <message>
        <source>Entry Usage</source>
        <translation>Eintragsnutzung</translation>
    </message>
    <message>
        <source>Choose &amp;Pictures...</source>
        <translation>&amp;Bilder wählen...</translation>
    </message>
    <message>
        <source>Choose &amp;Folder...</source>
        <translation>&amp;Ordner wählen...</translation>
    </message>
    <message>
        <source>No art chosen.</source>
        <translation>Keine Grafiken gewählt.</translation>
    </message>
    <message>
        <source>&amp;Show:</source>
        <translation>&amp;Zeigen:</translation>
    </message>
    <message>
        <source>All entries</source>
        <translation>Alle Einträge</translation>
    </message>
    <message>
        <source>Only unused entries</source>
        <translation>Nur unbenutzte Einträge</translation>
    </message>
    <message>
        <source>Only used entries</source>
        <translation>Nur benutzte Einträge</translation>
    </message>
    <message>
        <source>Entry</source>
        <translation>Eintrag</translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>Pixels</source>
        <translation>Pixel</translation>
    </message>
    <message>
        <source>Entry usage</source>
        <translation>Eintragsnutzung</translation>
    </message>
    <message>
        <source>Counting...</source>
        <translation>Wird gezählt...</translation>
    </message>
    <message>
        <source>No indexed picture could be counted: the art chosen before is kept.</source>
        <translation>Kein indiziertes Bild konnte gezählt werden: Die zuvor gewählten Grafiken bleiben.</translation>
    </message>
    <message numerus="yes">
        <source>Pictures that could not be read and are not counted (an entry only they use shows as unused): %n</source>
        <translation>
            <numerusform>Bilder, die nicht gelesen werden konnten und nicht gezählt sind (ein Eintrag, den nur sie verwenden, erscheint als unbenutzt): %n</numerusform>
            <numerusform>Bilder, die nicht gelesen werden konnten und nicht gezählt sind (ein Eintrag, den nur sie verwenden, erscheint als unbenutzt): %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Pictures counted: %n; entries unused: %1 of 256.</source>
        <translation>
            <numerusform>Gezählte Bilder: %n; unbenutzte Einträge: %1 von 256.</numerusform>
            <numerusform>Gezählte Bilder: %n; unbenutzte Einträge: %1 von 256.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>frmGradient</name>
    <message>
        <source>Gradient</source>
        <translation>Farbverlauf</translation>
    </message>
    <message>
        <source>A gradient over %1, from the colour of the first to the colour of the last.</source>
        <translation>Ein Farbverlauf über %1, von der Farbe des ersten bis zur Farbe des letzten.</translation>
    </message>
    <message>
        <source>Mix the colours in</source>
        <translation>Farben mischen in</translation>
    </message>
    <message>
        <source>&amp;RGB: each of red, green and blue evenly</source>
        <translation>&amp;RGB: Rot, Grün und Blau je gleichmäßig</translation>
    </message>
    <message>
        <source>&amp;HSL: hue, saturation and luminance as the grid shows them</source>
        <translation>&amp;HSL: Farbton, Sättigung und Helligkeit wie in der Tabelle</translation>
    </message>
    <message>
        <source>&amp;OKLab: steps that look even</source>
        <translation>&amp;OKLab: gleichmäßig wirkende Stufen</translation>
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
    <name>frmImportRange</name>
    <message>
        <source>Import into Entries</source>
        <translation>In Einträge importieren</translation>
    </message>
    <message>
        <source>First entry</source>
        <translation>Erster Eintrag</translation>
    </message>
    <message>
        <source>Last entry</source>
        <translation>Letzter Eintrag</translation>
    </message>
    <message>
        <source>&amp;From entry:</source>
        <translation>&amp;Von Eintrag:</translation>
    </message>
    <message>
        <source>&amp;To entry:</source>
        <translation>&amp;Bis Eintrag:</translation>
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
        <source>Import into Ent&amp;ries...</source>
        <translation>In Einträge i&amp;mportieren...</translation>
    </message>
    <message>
        <source>Re&amp;map Picture...</source>
        <translation>Bild auf &amp;Palette abbilden...</translation>
    </message>
    <message>
        <source>&amp;History</source>
        <translation>Ver&amp;lauf</translation>
    </message>
    <message>
        <source>Step &amp;Backward</source>
        <translation>Schritt &amp;zurück</translation>
    </message>
    <message>
        <source>Step &amp;Forward</source>
        <translation>Schritt v&amp;orwärts</translation>
    </message>
    <message>
        <source>S&amp;watches</source>
        <translation>Farb&amp;felder</translation>
    </message>
    <message>
        <source>E&amp;ntries</source>
        <translation>Ei&amp;nträge</translation>
    </message>
    <message>
        <source>&amp;Gradient...</source>
        <translation>Farb&amp;verlauf...</translation>
    </message>
    <message>
        <source>&amp;Reverse</source>
        <translation>&amp;Umkehren</translation>
    </message>
    <message>
        <source>&amp;Sort by</source>
        <translation>&amp;Sortieren nach</translation>
    </message>
    <message>
        <source>&amp;Hue</source>
        <translation>&amp;Farbton</translation>
    </message>
    <message>
        <source>&amp;Luminance</source>
        <translation>&amp;Helligkeit</translation>
    </message>
    <message>
        <source>&amp;Saturation</source>
        <translation>&amp;Sättigung</translation>
    </message>
    <message>
        <source>S&amp;wap</source>
        <translation>&amp;Tauschen</translation>
    </message>
    <message>
        <source>&amp;Adjust...</source>
        <translation>&amp;Anpassen...</translation>
    </message>
    <message>
        <source>&amp;Copy as Text</source>
        <translation>Als Text &amp;kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>Select A&amp;ll</source>
        <translation>Alle aus&amp;wählen</translation>
    </message>
    <message>
        <source>Select &amp;None</source>
        <translation>Auswahl au&amp;fheben</translation>
    </message>
    <message>
        <source>Terravane entries</source>
        <translation>Terravane-Einträge</translation>
    </message>
    <message>
        <source>Nothing pasted: %1</source>
        <translation>Nichts eingefügt: %1</translation>
    </message>
    <message>
        <source>&amp;Usage</source>
        <translation>&amp;Nutzung</translation>
    </message>
    <message>
        <source>Apply &amp;Order to Pictures...</source>
        <translation>&amp;Reihenfolge auf Bilder anwenden...</translation>
    </message>
    <message>
        <source>Entry &amp;Usage...</source>
        <translation>Eintrags&amp;nutzung...</translation>
    </message>
    <message>
        <source>&amp;OKLab Lightness</source>
        <translation>&amp;OKLab-Helligkeit</translation>
    </message>
    <message>
        <source>&amp;Descending</source>
        <translation>&amp;Absteigend</translation>
    </message>
    <message>
        <source>Step Backward (%1) takes back: %2</source>
        <translation>Schritt zurück (%1) nimmt zurück: %2</translation>
    </message>
    <message>
        <source>Colours &amp;from Picture...</source>
        <translation>Farben aus &amp;Bild...</translation>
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
    <name>frmRecover</name>
    <message>
        <source>Recover Unsaved Work</source>
        <translation>Ungespeicherte Arbeit wiederherstellen</translation>
    </message>
    <message>
        <source>Unsaved work that was &amp;kept:</source>
        <translation>Aufbewahrte &amp;ungespeicherte Arbeit:</translation>
    </message>
    <message>
        <source>Unsaved work that was kept</source>
        <translation>Aufbewahrte ungespeicherte Arbeit</translation>
    </message>
    <message>
        <source>Palette</source>
        <translation>Palette</translation>
    </message>
    <message>
        <source>Kept</source>
        <translation>Aufbewahrt</translation>
    </message>
    <message>
        <source>Entries changed</source>
        <translation>Geänderte Einträge</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>Untitled palette</source>
        <translation>Unbenannte Palette</translation>
    </message>
    <message>
        <source>file cannot be read</source>
        <translation>Datei nicht lesbar</translation>
    </message>
</context>
<context>
    <name>frmRemap</name>
    <message>
        <source>Remap Picture</source>
        <translation>Bild auf Palette abbilden</translation>
    </message>
    <message>
        <source>&amp;Open Picture...</source>
        <translation>Bild ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>&amp;Save As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>Allowed entries</source>
        <translation>Erlaubte Einträge</translation>
    </message>
    <message>
        <source>Leave out the &amp;tribes&apos; entries (216..247)</source>
        <translation>&amp;Stammeseinträge auslassen (216..247)</translation>
    </message>
    <message>
        <source>OKLab</source>
        <translation>OKLab</translation>
    </message>
    <message>
        <source>CIEDE2000 (slower)</source>
        <translation>CIEDE2000 (langsamer)</translation>
    </message>
    <message>
        <source>RGB</source>
        <translation>RGB</translation>
    </message>
    <message>
        <source>Floyd-Steinberg</source>
        <translation>Floyd-Steinberg</translation>
    </message>
    <message>
        <source>Ordered 8x8</source>
        <translation>Geordnet 8x8</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keines</translation>
    </message>
    <message>
        <source>Dither strength</source>
        <translation>Stärke des Ditherings</translation>
    </message>
    <message>
        <source>Allowed &amp;entries:</source>
        <translation>Erlaubte &amp;Einträge:</translation>
    </message>
    <message>
        <source>&amp;Distance:</source>
        <translation>&amp;Abstand:</translation>
    </message>
    <message>
        <source>D&amp;ither:</source>
        <translation>&amp;Dithering:</translation>
    </message>
    <message>
        <source>St&amp;rength:</source>
        <translation>S&amp;tärke:</translation>
    </message>
    <message>
        <source>Tr&amp;ansparent entry:</source>
        <translation>Trans&amp;parenter Eintrag:</translation>
    </message>
    <message>
        <source>Original picture</source>
        <translation>Originalbild</translation>
    </message>
    <message>
        <source>Remapped picture</source>
        <translation>Umgerechnetes Bild</translation>
    </message>
    <message>
        <source>Pictures (*.png *.bmp *.gif *.jpg *.jpeg *.tga *.webp)</source>
        <translation>Bilder (*.png *.bmp *.gif *.jpg *.jpeg *.tga *.webp)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Terravane Palette Editor</source>
        <translation>Terravane Palette Editor</translation>
    </message>
    <message>
        <source>%1: %2 x %3 pixels</source>
        <translation>%1: %2 x %3 Pixel</translation>
    </message>
    <message>
        <source>A palette entry holds a value that is not a number from 0 to 255.</source>
        <translation>Ein Paletteneintrag enthält einen Wert, der keine Zahl von 0 bis 255 ist.</translation>
    </message>
    <message>
        <source>Remapping...</source>
        <translation>Wird umgerechnet...</translation>
    </message>
    <message>
        <source>PNG picture (*.png)</source>
        <translation>PNG-Bild (*.png)</translation>
    </message>
    <message>
        <source>BMP picture (*.bmp)</source>
        <translation>BMP-Bild (*.bmp)</translation>
    </message>
    <message>
        <source>-remapped</source>
        <translation>-umgerechnet</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Remap progress</source>
        <translation>Fortschritt der Umrechnung</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>Abbre&amp;chen</translation>
    </message>
    <message>
        <source>A newer remap is being made; the picture shown is the last one finished.</source>
        <translation>Eine neuere Umrechnung läuft; gezeigt wird das zuletzt fertige Bild.</translation>
    </message>
    <message>
        <source>Remapping stopped; the picture shown is for earlier settings.</source>
        <translation>Umrechnung angehalten; das gezeigte Bild gehört zu früheren Einstellungen.</translation>
    </message>
    <message>
        <source>Remapping stopped.</source>
        <translation>Umrechnung angehalten.</translation>
    </message>
    <message>
        <source>%1 is the picture being remapped; choose another name</source>
        <translation>%1 ist das Bild, das umgerechnet wird; wählen Sie einen anderen Namen</translation>
    </message>
    <message>
        <source>%1 already exists. Replace it?</source>
        <translation>%1 ist bereits vorhanden. Ersetzen?</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Remapping the picture before it is saved...</source>
        <translation>Das Bild wird vor dem Speichern umgerechnet...</translation>
    </message>
    <message>
        <source>The picture was not remapped; nothing was saved.</source>
        <translation>Das Bild wurde nicht umgerechnet; nichts wurde gespeichert.</translation>
    </message>
    <message>
        <source>Opening %1...</source>
        <translation>%1 wird geöffnet...</translation>
    </message>
    <message>
        <source>Opening the picture stopped.</source>
        <translation>Öffnen des Bildes angehalten.</translation>
    </message>
    <message>
        <source>Saving %1...</source>
        <translation>%1 wird gespeichert...</translation>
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
