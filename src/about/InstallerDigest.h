#pragma once

#include <QString>

// Lower-case hexadecimal SHA-256 of a file, read 1 MiB at a time;
// empty when the file cannot be opened or read.
QString fileSha256(const QString& path);

// True only for a non-empty published digest (trimmed, any letter case) equal
// to the file's digest.
bool installerDigestMatches(const QString& path, const QString& publishedSha256);
