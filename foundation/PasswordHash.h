#pragma once

#include <QString>

// Passwords that only this program checks (project, POU and library passwords) are kept as
// salted hashes in their text fields: "sha256$<salt>$<digest>", salt and digest in lower-case
// hexadecimal, the digest taken over the salt bytes followed by the password's UTF-8 bytes. A
// field in any other form is a plain password of an older file.
QString fnHashPassword(const QString& plain);
bool fnIsPasswordHash(const QString& stored);
// True when the plain text opens the stored field (hash or legacy plain text).
bool fnCheckStoredPassword(const QString& stored, const QString& plain);
// The field as it is written: a legacy plain text becomes a hash, anything else stays.
QString fnUpgradeStoredPassword(const QString& stored);
// The field for a text the user set: a plain text is hashed with a new salt, a stored hash (or
// the empty text, no password) is kept as it is.
QString fnPasswordField(const QString& text);
