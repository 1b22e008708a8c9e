// The save cipher against OpenSSL called directly: with one PBKDF2-HMAC-SHA1
// derivation (1000 iterations) per text, and with the key derived once (what
// the cipher's kept key should come close to); each with one AES-256-CBC pass
// and the hexadecimal form.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/player_prefs_binding.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/text/number_format.hpp"
#include "save/player_prefs_util.hpp"
#include "save/string_cipher_util.hpp"

namespace {

using Korvane::Utils::PlayerPrefsUtil;
using Korvane::Utils::StringCipherUtil;

// Lets unique_ptr release the OpenSSL context on every way out of PlainAes.
struct ContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

using Key = std::array<unsigned char, 32>;

// Derives the 32 bytes that AES-256 takes as its key. Nothing is kept between calls, so each call
// pays for all 1000 iterations.
Key DefaultKey() {
  Key key{};
  const std::string& pass = StringCipherUtil::DefaultPassPhrase();
  const auto& salt = StringCipherUtil::DefaultSalt();
  PKCS5_PBKDF2_HMAC(pass.data(), static_cast<int>(pass.size()), salt.data(),
                    static_cast<int>(salt.size()), 1000, EVP_sha1(), key.size(), key.data());
  return key;
}

// The default argument is evaluated at each call that omits `key`, so such a call includes a full
// key derivation. Passing a key leaves only the AES work.
std::vector<unsigned char> PlainAes(const std::string& input, bool encrypt,
                                    const Key& key = DefaultKey()) {
  const std::unique_ptr<EVP_CIPHER_CTX, ContextFree> context(EVP_CIPHER_CTX_new());
  EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(),
                    StringCipherUtil::Instance().InitVectorBytes.data(), encrypt ? 1 : 0);
  // Padding can lengthen the output by up to one 16-byte block: the 4 bytes of "1500" encrypt to
  // 16.
  std::vector<unsigned char> output(input.size() + 16);
  int written = 0;
  int last = 0;
  EVP_CipherUpdate(context.get(), output.data(), &written,
                   reinterpret_cast<const unsigned char*>(input.data()),
                   static_cast<int>(input.size()));
  // Writes the padded last block when encrypting, or strips the padding when decrypting. It must
  // append after the `written` bytes, and the sum of both counts gives the true length.
  EVP_CipherFinal_ex(context.get(), output.data() + written, &last);
  output.resize(static_cast<std::size_t>(written + last));
  return output;
}

std::string PlainEncrypt(const std::string& text, const Key& key = DefaultKey()) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // Hands the key on, so one PlainEncrypt call never derives it twice.
  const std::vector<unsigned char> bytes = PlainAes(text, true, key);
  std::string hex;
  // Two digits and a dash per byte, with no dash before the first: 16 bytes make 47 characters,
  // just within the 48 reserved.
  hex.reserve(bytes.size() * 3);
  for (const unsigned char byte : bytes) {
    if (!hex.empty()) hex += '-';
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0x0F];
  }
  return hex;
}

std::string PlainDecrypt(const std::string& hex) {
  std::string bytes;
  // Steps over two digits and their dash. For 47 characters the last group starts at 45 and the
  // next position, 48, ends the loop.
  for (std::size_t at = 0; at < hex.size(); at += 3) {
    bytes += static_cast<char>(std::stoi(hex.substr(at, 2), nullptr, 16));
  }
  const std::vector<unsigned char> plain = PlainAes(bytes, false);
  return {plain.begin(), plain.end()};
}

void BM_Encrypt(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(StringCipherUtil::Instance().Encrypt("1500"));
  }
}
BENCHMARK(BM_Encrypt)->Unit(benchmark::kMicrosecond);

void BM_PlainOpensslEncrypt(benchmark::State& state) {
  // Omits the key, so every iteration measures a derivation as well as the AES pass.
  for (auto _ : state) benchmark::DoNotOptimize(PlainEncrypt("1500"));
}
BENCHMARK(BM_PlainOpensslEncrypt)->Unit(benchmark::kMicrosecond);

void BM_PlainOpensslAesOnly(benchmark::State& state) {
  // Derived before the timed loop, which leaves the AES pass and the hexadecimal form to be
  // measured.
  const Key key = DefaultKey();
  for (auto _ : state) benchmark::DoNotOptimize(PlainEncrypt("1500", key));
}
BENCHMARK(BM_PlainOpensslAesOnly)->Unit(benchmark::kMicrosecond);

void BM_GetIntEncrypted(benchmark::State& state) {
  engine::PreferenceStore store;
  const engine::PlayerPrefsBinding binding(store);
  // Stores the coins before timing starts, so the loop reads an existing entry and not the -1
  // fallback.
  PlayerPrefsUtil::SetCoins(1500);
  for (auto _ : state) {
    benchmark::DoNotOptimize(PlayerPrefsUtil::GetIntEncrypted(PlayerPrefsUtil::PP_Coins, -1));
  }
}
BENCHMARK(BM_GetIntEncrypted)->Unit(benchmark::kMicrosecond);

// One derivation for the key name, one for the stored value.
void BM_PlainOpensslGetInt(benchmark::State& state) {
  engine::PreferenceStore store;
  // The name is encrypted too. Looking it up later works because the same passphrase, salt and
  // initialisation vector give the same text each time.
  store.SetString(PlainEncrypt(std::string(PlayerPrefsUtil::PP_Coins)), PlainEncrypt("1500"));
  for (auto _ : state) {
    const std::string stored =
        store.GetString(PlainEncrypt(std::string(PlayerPrefsUtil::PP_Coins)));
    benchmark::DoNotOptimize(engine::NumberFormat::ParseInt(PlainDecrypt(stored)).value_or(-1));
  }
}
BENCHMARK(BM_PlainOpensslGetInt)->Unit(benchmark::kMicrosecond);

}  // namespace
