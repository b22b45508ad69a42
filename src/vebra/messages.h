// Every text the program itself writes to the terminal, kept in one place so that each can be
// translated. `program` is the name the program was started by.
#pragma once

#include <QString>

namespace messages {

// What --help prints: usage, what the program does, its options and Qt's.
QString Help(const QString& program);
// What --version prints.
QString Version(const QString& program);
// One line each, for a command line the program cannot accept.
QString UnknownOption(const QString& program, const QString& option);
QString MissingValue(const QString& program, const QString& option);
QString UnexpectedArgument(const QString& program, const QString& argument);
// One line: a face the window draws with is not installed, and the package that provides it.
QString MissingFace(const QString& program, const QString& face, const QString& package);

}  // namespace messages
