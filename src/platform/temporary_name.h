// Names for new content beside the file it will replace: hidden, and drawn at random so that
// two writers never pick the same one. Only the platform's implementation files include this.
#pragma once

#include <random>
#include <string>

namespace parvenel {

// A generator seeded from the system's entropy.
std::mt19937_64 SeededRandom();

// "." + the target's name (cut to 200 bytes) + ".parvenel-" + six random letters and digits, in
// the target's folder; the name's 255-byte limit is kept.
std::string TemporaryNameBeside(const std::string& target, std::mt19937_64& random);

}  // namespace parvenel
