#include "Commands.h"

namespace Commands {

const QList<Command> &all()
{
    static const QList<Command> commands = {
        {QStringLiteral("show"), QStringLiteral("print a palette as the editor's grid shows it"), &show},
        {QStringLiteral("convert"), QStringLiteral("convert palettes from one format to another"), &convert},
        {QStringLiteral("replace"), QStringLiteral("find and replace colours, as Replace All does"), &replace},
        {QStringLiteral("tribes"), QStringLiteral("recolour the tribes' shade ramps"), &tribes},
        {QStringLiteral("gradient"),
         QStringLiteral("spread a gradient between two entries, in RGB, HSL or OKLab"),
         &gradient},
        {QStringLiteral("adjust"),
         QStringLiteral("shift hue, saturation, lightness, brightness or contrast of entries"),
         &adjust},
        {QStringLiteral("sort"),
         QStringLiteral("sort a range of entries by hue, luminance or saturation"),
         &sort},
        {QStringLiteral("diff"), QStringLiteral("list the entries in which two palettes differ"), &diff},
        {QStringLiteral("check"),
         QStringLiteral("tell whether files are palettes, and of what format"),
         &check},
        {QStringLiteral("remap"), QStringLiteral("remap pictures into a palette's entries"), &remap},
        {QStringLiteral("extract"),
         QStringLiteral("fill a range of entries with a picture's colours"),
         &extract},
    };
    return commands;
}

} // namespace Commands
