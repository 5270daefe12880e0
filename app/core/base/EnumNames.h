#pragma once

#include <QLatin1String>
#include <QString>

#include <optional>
#include <utility>

// The one way an enum's values get the words the command line and the texts use: a table of pairs,
// read both ways. A word is matched without regard to case.
template<typename Enum>
struct EnumName
{
    Enum value;
    const char *name;
};

template<typename Enum, std::size_t N>
QString nameOf(const EnumName<Enum> (&table)[N], Enum value)
{
    for (const EnumName<Enum> &entry : table)
        if (entry.value == value)
            return QString::fromLatin1(entry.name);
    return {};
}

template<typename Enum, std::size_t N>
std::optional<Enum> valueNamed(const EnumName<Enum> (&table)[N], const QString &name)
{
    for (const EnumName<Enum> &entry : table)
        if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return entry.value;
    return std::nullopt;
}
