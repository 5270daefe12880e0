// Every command of terravane-palette, in the order the program's help lists them. One line registers
// a command: its name (also the function in namespace Commands that runs it) and its help's summary.
// Included by Commands.h and Commands.cpp only, each with its own TPE_COMMAND.
TPE_COMMAND(show, "print a palette as the editor's grid shows it")
TPE_COMMAND(convert, "convert palettes from one format to another")
TPE_COMMAND(replace, "find and replace colours, as Replace All does")
TPE_COMMAND(tribes, "recolour the tribes' shade ramps")
TPE_COMMAND(gradient, "spread a gradient between two entries, in RGB, HSL or OKLab")
TPE_COMMAND(adjust, "shift hue, saturation, lightness, brightness or contrast of entries")
TPE_COMMAND(sort, "sort a range of entries by hue, luminance, saturation, OKLab lightness or the art's usage")
TPE_COMMAND(diff, "list the entries in which two palettes differ")
TPE_COMMAND(check, "tell whether files are palettes, and of what format")
TPE_COMMAND(remap, "remap pictures into a palette's entries")
TPE_COMMAND(extract, "fill a range of entries with a picture's colours")
TPE_COMMAND(reindex, "renumber indexed pictures to follow a reordered palette")
TPE_COMMAND(usage, "count which entries indexed pictures use")
