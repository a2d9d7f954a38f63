#pragma once

#include <QString>

// POU passwords are kept as salted hashes in the password field: "sha256$<salt>$<digest>", salt
// and digest in lower-case hexadecimal, the digest taken over the salt bytes followed by the
// password's UTF-8 bytes. A field in any other form is a plain password of an older file.
QString fnHashPouPassword(const QString& plain);
bool fnIsPouPasswordHash(const QString& stored);
// True when the plain text opens the stored field (hash or legacy plain text).
bool fnCheckPouPassword(const QString& stored, const QString& plain);
// The field as it is written: a legacy plain text becomes a hash, anything else stays.
QString fnUpgradePouPassword(const QString& stored);
