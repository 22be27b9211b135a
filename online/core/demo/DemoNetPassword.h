#pragma once
// The demo account file keeps no password: the 64-byte password field of the
// account record holds a salted PBKDF2-HMAC-SHA256 hash instead:
//   units 0-1: 0, 'H' (an older reader sees an empty text)
//   bytes 4-19: random salt, bytes 20-51: the hash of the UTF-16 password.
#include <cstdint>

// Fills field (32 units) with the hash form of the password (read up to its
// terminator or 32 units). 0, or -1 when no random salt could be made.
int DemoNetHashPassword(const char16_t* password, char16_t field[32]);
// 1 when the password hashes to the stored form; 0 otherwise (also for a field
// that holds no hash).
int DemoNetCheckPassword(const char16_t* password, const char16_t field[32]);
// 1 when the field holds a hash.
int DemoNetIsPasswordHash(const char16_t field[32]);
