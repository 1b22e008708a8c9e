/*
 * Turns text into hexadecimal cipher text and back with OpenSSL. Encrypt and Decrypt take the
 * given pass phrase and salt or the defaults, get a key through DerivedKey, and pass it with the
 * instance's vector to RunAes. DerivedKey copies from one process-wide KeyCache, which repeats the
 * slow derivation only when the material changes. The defaults are shared and have no lock of
 * their own, so they must be set before other threads use the cipher. Failures inside OpenSSL
 * leave through Fail as CipherError.
 */
#include "save/string_cipher_util.hpp"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>

#include "cipher_builtin.hpp"
#include "save/hex_pairs.hpp"
#include "save/utf8.hpp"

namespace Korvane::Utils {
namespace {

constexpr int kIterations = 1000;
constexpr std::size_t kKeyBytes = StringCipherUtil::Keysize / 8;

// Initialised together on first use, in the order the values depend on.
struct Defaults {
  std::string passPhrase{detail::kBuiltInPassPhrase};
  StringCipherUtil::InitVector initVector = [] {
    StringCipherUtil::InitVector bytes{};
    // Equal sizes mean the copy below fills the vector exactly, with no byte left at zero and none
    // written past the end.
    static_assert(detail::kBuiltInInitVector.size() == bytes.size(),
                  "config/cipher.json: initVector must be 16 characters");
    std::copy(detail::kBuiltInInitVector.begin(), detail::kBuiltInInitVector.end(), bytes.begin());
    return bytes;
  }();
  StringCipherUtil::Bytes salt{detail::kBuiltInSalt.begin(), detail::kBuiltInSalt.end()};
};

// A function-local static is built on the first call, so code that runs during static
// initialisation elsewhere can already use the defaults.
Defaults& TheDefaults() {
  static Defaults defaults;
  return defaults;
}

[[noreturn]] void Fail(const char* what) {
  // Leave nothing in OpenSSL's per-thread error queue after the call.
  ERR_clear_error();
  throw CipherError(what);
}

// OpenSSL takes lengths as int; a larger size would turn into a wrong or negative length, so it is
// refused first.
int ToInt(std::size_t size) {
  if (size > static_cast<std::size_t>(INT_MAX)) Fail("text too long for the cipher");
  return static_cast<int>(size);
}

using KeyBytes = std::array<unsigned char, kKeyBytes>;

// PBKDF2 is nearly all of a call's cost and gives the same key for the same
// material, so the key of the last material used is kept; it is wiped when
// the material changes and at exit. The lock makes the cache safe to share.
class KeyCache {
 public:
  KeyCache() = default;
  KeyCache(const KeyCache&) = delete;
  KeyCache& operator=(const KeyCache&) = delete;
  ~KeyCache() { Wipe(); }

  // Copies the key out while the lock is held, since another thread may replace key_ right
  // afterwards. On a miss the old key is wiped first and valid_ is set last, so a derivation that
  // throws leaves the cache marked empty and the next call derives again.
  void CopyKey(std::string_view passPhrase, std::span<const std::uint8_t> salt, KeyBytes& key) {
    const std::lock_guard lock(mutex_);
    if (!valid_ || !Holds(passPhrase, salt)) {
      Wipe();
      if (PKCS5_PBKDF2_HMAC(passPhrase.data(), ToInt(passPhrase.size()), salt.data(),
                            ToInt(salt.size()), kIterations, EVP_sha1(), ToInt(key_.size()),
                            key_.data()) != 1) {
        OPENSSL_cleanse(key_.data(), key_.size());
        Fail("key derivation failed");
      }
      passPhrase_.assign(passPhrase);
      salt_.assign(salt.begin(), salt.end());
      valid_ = true;
    }
    key = key_;
  }

 private:
  [[nodiscard]] bool Holds(std::string_view passPhrase, std::span<const std::uint8_t> salt) const {
    // The sizes are compared first because CRYPTO_memcmp reads the given number of bytes from both
    // sides.
    return passPhrase.size() == passPhrase_.size() && salt.size() == salt_.size() &&
           CRYPTO_memcmp(passPhrase.data(), passPhrase_.data(), passPhrase.size()) == 0 &&
           CRYPTO_memcmp(salt.data(), salt_.data(), salt.size()) == 0;
  }
  // Overwrites before clearing, because clear() only resets the length and leaves the bytes in
  // memory. OPENSSL_cleanse is used since a compiler may drop a plain memset on memory that is not
  // read again.
  void Wipe() {
    OPENSSL_cleanse(key_.data(), key_.size());
    OPENSSL_cleanse(passPhrase_.data(), passPhrase_.size());
    OPENSSL_cleanse(salt_.data(), salt_.size());
    passPhrase_.clear();
    salt_.clear();
    valid_ = false;
  }

  std::mutex mutex_;
  bool valid_ = false;
  KeyBytes key_{};
  std::string passPhrase_;
  StringCipherUtil::Bytes salt_;
};

KeyCache& TheKeyCache() {
  static KeyCache cache;
  return cache;
}

// The key of one call, wiped when it goes out of scope.
class DerivedKey {
 public:
  DerivedKey(std::string_view passPhrase, std::span<const std::uint8_t> salt) {
    // If this throws, the destructor does not run, but nothing is left to wipe: CopyKey writes
    // bytes_ only as its last step.
    TheKeyCache().CopyKey(passPhrase, salt, bytes_);
  }
  ~DerivedKey() { OPENSSL_cleanse(bytes_.data(), bytes_.size()); }
  DerivedKey(const DerivedKey&) = delete;
  DerivedKey& operator=(const DerivedKey&) = delete;

  [[nodiscard]] const unsigned char* data() const { return bytes_.data(); }

 private:
  KeyBytes bytes_{};
};

struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

enum class Direction { Decipher = 0, Encipher = 1 };

// Runs one whole text through a new context, so the CBC chain starts from the vector on each call.
// Enciphering 20 bytes gives 32: Update writes 16 and Final the padded rest. Deciphering those 32,
// Update writes 16 and holds back the last block until Final has checked and removed its padding,
// leaving 4 more bytes.
std::string RunAes(Direction direction, const DerivedKey& key,
                   const StringCipherUtil::InitVector& initVector,
                   std::span<const std::uint8_t> input) {
  const CipherContext context(EVP_CIPHER_CTX_new());
  if (!context) Fail("cipher context unavailable");
  if (EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), initVector.data(),
                        static_cast<int>(direction)) != 1) {
    Fail("cipher set-up failed");
  }
  // Update and Final together can write more than the input length, so a spare block is reserved
  // here and the unused tail is cut off by the resize below.
  std::string output(input.size() + EVP_MAX_BLOCK_LENGTH, '\0');
  auto* out = reinterpret_cast<unsigned char*>(output.data());
  int written = 0;
  if (EVP_CipherUpdate(context.get(), out, &written, input.data(), ToInt(input.size())) != 1) {
    Fail("cipher failed");
  }
  int last = 0;
  if (EVP_CipherFinal_ex(context.get(), out + written, &last) != 1) {
    Fail(direction == Direction::Decipher
             ? "cipher text does not decipher (damaged, or other key material)"
             : "cipher failed");
  }
  output.resize(static_cast<std::size_t>(written + last));
  return output;
}

std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

// The instance takes its vector when it is built, so SetDefaultInitVectorBytes affects it only if
// called before the first Instance(). The default pass phrase and salt are read on each call
// instead.
StringCipherUtil& StringCipherUtil::Instance() {
  static StringCipherUtil instance;
  return instance;
}

const std::string& StringCipherUtil::DefaultPassPhrase() { return TheDefaults().passPhrase; }
void StringCipherUtil::SetDefaultPassPhrase(std::string passPhrase) {
  TheDefaults().passPhrase = std::move(passPhrase);
}
const StringCipherUtil::InitVector& StringCipherUtil::DefaultInitVectorBytes() {
  return TheDefaults().initVector;
}
void StringCipherUtil::SetDefaultInitVectorBytes(const InitVector& initVector) {
  TheDefaults().initVector = initVector;
}
const StringCipherUtil::Bytes& StringCipherUtil::DefaultSalt() { return TheDefaults().salt; }
void StringCipherUtil::SetDefaultSalt(Bytes salt) { TheDefaults().salt = std::move(salt); }

StringCipherUtil::StringCipherUtil() : InitVectorBytes(DefaultInitVectorBytes()) {}

std::optional<std::string> StringCipherUtil::Encrypt(const std::optional<std::string>& plainText,
                                                     const std::optional<std::string>& passPhrase,
                                                     const std::optional<Bytes>& salt) const {
  if (!plainText) return std::nullopt;
  // Only a missing pass phrase or salt falls back to the default; one that is present but empty is
  // used as given.
  const DerivedKey key(passPhrase ? *passPhrase : DefaultPassPhrase(),
                       salt ? *salt : DefaultSalt());
  const std::string cipherBytes =
      RunAes(Direction::Encipher, key, InitVectorBytes, AsBytes(*plainText));
  return ToHexPairs(AsBytes(cipherBytes));
}

std::optional<std::string> StringCipherUtil::Decrypt(const std::optional<std::string>& cipherText,
                                                     const std::optional<std::string>& passPhrase,
                                                     const std::optional<Bytes>& salt) const {
  if (!cipherText || cipherText->empty()) return std::nullopt;
  // Parsed before the key is fetched, so malformed text fails without paying for a key derivation.
  const Bytes cipherBytes = ParseHexPairs(*cipherText);
  const DerivedKey key(passPhrase ? *passPhrase : DefaultPassPhrase(),
                       salt ? *salt : DefaultSalt());
  return ReplaceInvalidUtf8(RunAes(Direction::Decipher, key, InitVectorBytes, cipherBytes));
}

}  // namespace Korvane::Utils
