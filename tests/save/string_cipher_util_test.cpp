/*
 * Pins the cipher's text format and its handling of key material. Fixed vectors from the openssl
 * tool tie the output to an outside reference, while round trips cover further lengths and
 * scripts. Other tests switch the pass phrase, salt and vector, per call or as process-wide
 * defaults, and damaged input has to end in a CipherError. A test that changes a default saves the
 * old value first and restores it, since later tests share it.
 */
#include "save/string_cipher_util.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/save/cipher_fixture.hpp"

namespace {

using Korvane::Utils::CipherError;
using Korvane::Utils::StringCipherUtil;
using save_tests::BytesOf;
using save_tests::FixtureCipher;

// n text bytes give 16 * (n / 16 + 1) cipher bytes, written as 3 characters a byte less one.
std::size_t ExpectedCipherLength(std::size_t textBytes) {
  // Padding adds at least one byte, so a full last block brings another block: 15 bytes give 16
  // cipher bytes and 47 characters, 16 bytes give 32 and 95.
  return 3 * (16 * (textBytes / 16 + 1)) - 1;
}

std::string Repeated(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

std::string Lowered(std::string text) {
  // The lambda takes an unsigned char because std::tolower is undefined for negative values, which
  // a plain char can hold.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

struct FixedVector {
  const char* name;
  std::string plain;
  std::string cipher;
};

// The lengths 15, 16 and 17 lie around the block size: the first fits one block, the other two
// need a second. Empty text still gives a whole block of padding. Each vector is checked both
// ways, because a fault shared by Encrypt and Decrypt would survive a round trip.
TEST(StringCipherUtilTest, MatchesVectorsComputedWithTheOpensslTool) {
  const std::vector<FixedVector> vectors = {
      {"empty", "", "FC-BA-9B-71-AF-D6-C4-1F-87-8D-7E-51-85-48-11-AE"},
      {"one byte", "7", "90-18-B9-FC-CA-4D-08-08-9D-BB-AE-4C-B8-40-C5-F0"},
      {"15 bytes", "Game_1_0_Stars3", "6F-B3-FF-F8-D2-31-8E-A3-79-50-0A-E9-A9-42-07-94"},
      {"16 bytes", "sixteen chars ok",
       "E8-FB-AB-24-CE-6C-BB-F8-AA-12-7D-4D-84-76-81-95-ED-0C-E2-D3-F4-23-9D-B7-11-7B-6A-01-2C-"
       "E9-99-67"},
      {"17 bytes", "seventeen chars!!",
       "8F-5F-B7-ED-A5-5F-B8-48-87-4D-BE-7E-3B-E3-F4-E3-0A-9F-05-A9-6C-7D-88-F8-39-24-59-EC-B5-"
       "4D-0E-A7"},
      {"UTF-8",
       "\xC5\x9E"
       "of\xC3\xB6r \xC3\xA7"
       "al\xC4\xB1\xC5\x9F\xC4\xB1yor",
       "AB-08-49-80-75-B6-B9-CB-9C-77-BE-1F-78-EF-36-0D-10-30-0E-B8-FC-A3-CD-40-77-54-88-81-CC-"
       "D0-62-49"},
  };
  const FixtureCipher cipher;
  for (const FixedVector& vector : vectors) {
    SCOPED_TRACE(vector.name);
    EXPECT_EQ(cipher.Encrypt(vector.plain), vector.cipher);
    EXPECT_EQ(cipher.Decrypt(vector.cipher), vector.plain);
  }
}

TEST(StringCipherUtilTest, ExplicitPassPhraseAndSaltMatchTheOpensslTool) {
  // Key: -kdfopt pass:OtherPhrase -kdfopt salt:othersalt, same vector as the fixture.
  FixtureCipher fixture;
  const StringCipherUtil& cipher = fixture.cipher();
  const std::string expected = "7B-19-52-35-5C-7D-7B-82-CF-B0-CD-FC-1C-D5-A3-19";
  // Under the fixture's own material "7" gives a text that starts with 90-18, so ignored arguments
  // would show at once.
  EXPECT_EQ(cipher.Encrypt("7", "OtherPhrase", BytesOf("othersalt")), expected);
  EXPECT_EQ(cipher.Decrypt(expected, "OtherPhrase", BytesOf("othersalt")), "7");
}

// The key is kept between calls: every change of material, however small,
// must bring its own key, and going back must bring the old one back.
TEST(StringCipherUtilTest, EachKeyMaterialInTurnGetsItsOwnKey) {
  struct Turn {
    const char* name;
    const char* passPhrase;
    const char* salt;
    const char* cipherOfSeven;  // from the openssl tool, fixture vector
  };
  // The order matters. Returning to the fixture after "other" exposes a key that was not replaced,
  // and the near misses that follow expose a comparison that skips the length or the last byte of
  // the pass phrase or salt.
  const std::vector<Turn> turns = {
      {"fixture", save_tests::kFixturePass, save_tests::kFixtureSalt,
       "90-18-B9-FC-CA-4D-08-08-9D-BB-AE-4C-B8-40-C5-F0"},
      {"other", "OtherPhrase", "othersalt", "7B-19-52-35-5C-7D-7B-82-CF-B0-CD-FC-1C-D5-A3-19"},
      {"fixture again", save_tests::kFixturePass, save_tests::kFixtureSalt,
       "90-18-B9-FC-CA-4D-08-08-9D-BB-AE-4C-B8-40-C5-F0"},
      {"pass phrase one shorter", "Fixture0Pass9Ke", save_tests::kFixtureSalt,
       "05-0F-89-69-D1-73-92-1D-4D-C4-30-7C-07-E9-38-92"},
      {"salt one shorter", save_tests::kFixturePass, "pepper!",
       "AD-8B-8E-D4-66-F7-25-43-7B-E6-FD-3F-8C-9A-2A-2A"},
      {"last salt byte changed", save_tests::kFixturePass, "pepper!t",
       "43-95-AD-F7-6B-9C-20-5C-E4-7C-32-BC-0E-45-16-1C"},
      {"fixture at the end", save_tests::kFixturePass, save_tests::kFixtureSalt,
       "90-18-B9-FC-CA-4D-08-08-9D-BB-AE-4C-B8-40-C5-F0"},
  };
  const FixtureCipher fixture;
  const StringCipherUtil& cipher = fixture.cipher();
  for (const Turn& turn : turns) {
    SCOPED_TRACE(turn.name);
    // Encrypt meets the material as a change from the previous turn; Decrypt then repeats it, so
    // the kept key is used as well.
    EXPECT_EQ(cipher.Encrypt("7", turn.passPhrase, BytesOf(turn.salt)), turn.cipherOfSeven);
    EXPECT_EQ(cipher.Decrypt(turn.cipherOfSeven, turn.passPhrase, BytesOf(turn.salt)), "7");
  }
}

// Threads that keep switching between two key materials must each get the
// key of their own material, never a key that another thread is replacing.
TEST(StringCipherUtilTest, ThreadsSwitchingKeyMaterialEachGetTheirOwnKey) {
  constexpr int kThreads = 4;
  constexpr int kCalls = 40;
  const FixtureCipher fixture;
  const StringCipherUtil& cipher = fixture.cipher();
  // One counter per thread, so no two threads write the same element and no lock is needed.
  std::vector<int> wrong(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int call = 0; call < kCalls; ++call) {
        // Neighbouring threads start on opposite materials and each one switches on every call:
        // thread 0 begins with the other phrase, thread 1 with the fixture's. That keeps both keys
        // in demand at the same time.
        const bool other = (call + t) % 2 == 0;
        const std::string text = other ? *cipher.Encrypt("7", "OtherPhrase", BytesOf("othersalt"))
                                       : *cipher.Encrypt("7", save_tests::kFixturePass,
                                                         BytesOf(save_tests::kFixtureSalt));
        const char* expected = other ? "7B-19-52-35-5C-7D-7B-82-CF-B0-CD-FC-1C-D5-A3-19"
                                     : "90-18-B9-FC-CA-4D-08-08-9D-BB-AE-4C-B8-40-C5-F0";
        if (text != expected) ++wrong[static_cast<std::size_t>(t)];
      }
    });
  }
  // The counters may be read only after every thread has finished.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(kThreads, 0));
}

// The defaults are looked up at each call, so an existing cipher follows a change without being
// built again. With the fixture's phrase and salt as defaults, "7" has to give the fixture's known
// text.
TEST(StringCipherUtilTest, NewDefaultKeyMaterialIsUsedAtOnce) {
  const std::string originalPass = StringCipherUtil::DefaultPassPhrase();
  const StringCipherUtil::Bytes originalSalt = StringCipherUtil::DefaultSalt();
  const FixtureCipher fixture;
  const StringCipherUtil& cipher = fixture.cipher();
  const std::string underBuiltIn = *cipher.Encrypt("7");
  StringCipherUtil::SetDefaultPassPhrase(save_tests::kFixturePass);
  StringCipherUtil::SetDefaultSalt(BytesOf(save_tests::kFixtureSalt));
  const std::string underFixture = *cipher.Encrypt("7");
  StringCipherUtil::SetDefaultPassPhrase(originalPass);
  StringCipherUtil::SetDefaultSalt(originalSalt);

  EXPECT_EQ(underFixture, "90-18-B9-FC-CA-4D-08-08-9D-BB-AE-4C-B8-40-C5-F0");
  // Runs after the old defaults are back, so it also shows that the key of the fixture is not kept
  // in use.
  EXPECT_EQ(cipher.Encrypt("7"), underBuiltIn);
}

// Null stays null in both directions. Empty cipher text also reads as null and not as empty text,
// because empty text enciphers to a full block.
TEST(StringCipherUtilTest, NullAndEmptyInputs) {
  const StringCipherUtil& cipher = StringCipherUtil::Instance();
  EXPECT_EQ(cipher.Encrypt(std::nullopt), std::nullopt);
  EXPECT_EQ(cipher.Decrypt(std::nullopt), std::nullopt);
  EXPECT_EQ(cipher.Decrypt(""), std::nullopt);
}

struct LengthCase {
  const char* name;
  std::string plain;
  // Lets the test framework print the case name in place of the raw bytes, which may be long or
  // unprintable.
  friend void PrintTo(const LengthCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class CipherLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(CipherLengthTest, IsHyphenatedUpperCaseHexOfWholeBlocksAndRoundTrips) {
  const std::string& plain = GetParam().plain;
  const std::optional<std::string> cipher = StringCipherUtil::Instance().Encrypt(plain);
  // Stops the test here if there is no text, since the next line dereferences it.
  ASSERT_TRUE(cipher.has_value());
  EXPECT_EQ(cipher->size(), ExpectedCipherLength(plain.size()));
  EXPECT_TRUE(std::regex_match(*cipher, std::regex("[0-9A-F]{2}(-[0-9A-F]{2})*")));
  // Store keys are enciphered names, so the same name has to give the same text every time or its
  // entry could not be found again.
  EXPECT_EQ(StringCipherUtil::Instance().Encrypt(plain), cipher) << "not deterministic";
  EXPECT_EQ(StringCipherUtil::Instance().Decrypt(cipher), plain);
}

// The thousand characters make 2000 bytes, hence 126 blocks and 6047 characters of cipher text.
// The NUL case passes its length, as the string would otherwise end after "a". Case names become
// part of the test names, so they contain no spaces.
INSTANTIATE_TEST_SUITE_P(Lengths, CipherLengthTest,
                         ::testing::Values(LengthCase{"empty", ""}, LengthCase{"one", "a"},
                                           LengthCase{"fifteen", "Game_1_0_Coins!"},
                                           LengthCase{"sixteen", "0123456789abcdef"},
                                           LengthCase{"seventeen", "0123456789abcdefg"},
                                           // 1,000 characters of two bytes each in UTF-8.
                                           LengthCase{"thousand_non_ascii",
                                                      Repeated("\xC4\x9F", 1000)},
                                           LengthCase{"mixed_scripts",
                                                      "\xC5\x9E"
                                                      "of\xC3\xB6r \xF0\x9F\x9A\x8C 12,5"},
                                           LengthCase{"embedded_nul", std::string("a\0b", 3)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StringCipherUtilTest, DecryptAcceptsEitherLetterCase) {
  const std::string plain = "Game_1_0_ActiveLevelNum";
  const std::string cipher = *StringCipherUtil::Instance().Encrypt(plain);
  std::string mixed = cipher;
  // Lowers every second character. Pairs start every three characters, so exactly one digit of
  // each pair is affected: FC turns into fC or Fc.
  for (std::size_t i = 0; i < mixed.size(); i += 2) mixed[i] = Lowered(mixed.substr(i, 1))[0];
  for (const std::string& text : {Lowered(cipher), mixed}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(StringCipherUtil::Instance().Decrypt(text), plain);
  }
}

struct DamagedCase {
  const char* name;
  std::string cipher;
  friend void PrintTo(const DamagedCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class DamagedCipherTextTest : public ::testing::TestWithParam<DamagedCase> {};

// Any returned result fails the test, a null one included. Only CipherError is caught, so another
// exception type fails it as well.
TEST_P(DamagedCipherTextTest, FailsWithCipherErrorThatQuotesNothing) {
  const FixtureCipher cipher;
  try {
    const auto text = cipher.Decrypt(GetParam().cipher);
    ADD_FAILURE() << "deciphered to " << text.value_or("null");
  } catch (const CipherError& error) {
    const std::string message = error.what();
    EXPECT_FALSE(message.empty());
    // For the shortest cases this is strict: the message for "-" may contain no hyphen, and the
    // one for "90" may not contain that number.
    EXPECT_EQ(message.find(GetParam().cipher), std::string::npos) << message;
  }
}

// A valid text of the fixture: "7" is 90-18-B9-FC-CA-4D-08-08-9D-BB-AE-4C-B8-40-C5-F0.
INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedCipherTextTest,
    ::testing::Values(
        DamagedCase{"last_pair_changed", "90-18-B9-FC-CA-4D-08-08-9D-BB-AE-4C-B8-40-C5-F1"},
        DamagedCase{"padding_byte_zero", "08-47-3C-10-A5-FF-2F-73-96-54-4B-02-0B-44-06-6A"},
        DamagedCase{"other_key_material", "7B-19-52-35-5C-7D-7B-82-CF-B0-CD-FC-1C-D5-A3-19"},
        DamagedCase{"empty_piece_inside", "90-18--B9-FC-CA-4D-08-08-9D-BB-AE-4C-B8-40-C5-F0"},
        DamagedCase{"leading_hyphen", "-90-18-B9-FC-CA-4D-08-08-9D-BB-AE-4C-B8-40-C5-F0"},
        DamagedCase{"trailing_hyphen", "90-18-B9-FC-CA-4D-08-08-9D-BB-AE-4C-B8-40-C5-F0-"},
        DamagedCase{"only_a_hyphen", "-"},
        DamagedCase{"non_hex_piece", "90-18-B9-FC-CA-4D-08-08-9D-BB-AE-4C-B8-40-C5-G0"},
        DamagedCase{"space_in_piece", "90-18-B9-FC-CA-4D-08-08-9D-BB-AE-4C-B8-40-C5- F"},
        DamagedCase{"sign_in_piece", "90-18-B9-FC-CA-4D-08-08-9D-BB-AE-4C-B8-40-C5-+F"},
        DamagedCase{"piece_over_255", "90-18-B9-FC-CA-4D-08-08-9D-BB-AE-4C-B8-40-C5-100"},
        DamagedCase{"long_piece_over_255", "90-18-B9-FC-CA-4D-08-08-9D-BB-AE-4C-B8-40-C5-0000FFF"},
        DamagedCase{"short_of_a_block", "90-18-B9-FC-CA-4D-08-08-9D-BB-AE-4C-B8-40-C5"},
        DamagedCase{"one_byte", "90"}, DamagedCase{"not_cipher_text", "TruckLevelID"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StringCipherUtilTest, LeadingZerosInAPieceStillReadAsOneByte) {
  const FixtureCipher cipher;
  // The limit is on the value of a piece and not on its length: 090 is 90 and 00F0 is F0, whereas
  // 100 in the damaged cases exceeds a byte.
  EXPECT_EQ(cipher.Decrypt("090-018-B9-FC-CA-4D-08-08-9D-BB-AE-4C-B8-40-C5-00F0"), "7");
}

TEST(StringCipherUtilTest, IllFormedUtf8DecipheresToReplacementCharacters) {
  // The bytes FF 'a' 'b' C3 enciphered with the openssl tool under the fixture key.
  const FixtureCipher cipher;
  // FF can never begin a character and the final C3 lacks its second byte, so each turns into
  // U+FFFD, the bytes EF BF BD. The padding is sound, so this is a result and not a CipherError.
  EXPECT_EQ(cipher.Decrypt("CF-E3-59-C0-03-38-AF-A9-67-65-46-6E-E3-7E-92-01"),
            "\xEF\xBF\xBD"
            "ab\xEF\xBF\xBD");
}

TEST(StringCipherUtilTest, ExplicitPassPhraseOrSaltIsNeededToDecipher) {
  const StringCipherUtil& cipher = StringCipherUtil::Instance();
  const std::string plain = "1500";
  struct Material {
    const char* name;
    std::optional<std::string> passPhrase;
    std::optional<StringCipherUtil::Bytes> salt;
  };
  // A null member makes the call fall back to the default for that part, so the phrase and the
  // salt are each tested alone and then together.
  const std::vector<Material> materials = {
      {"pass phrase", "AnotherPhrase123", std::nullopt},
      {"salt", std::nullopt, BytesOf("salty!ab")},
      {"both", "AnotherPhrase123", BytesOf("salty!ab")},
  };
  for (const Material& material : materials) {
    SCOPED_TRACE(material.name);
    const std::string enciphered = *cipher.Encrypt(plain, material.passPhrase, material.salt);
    EXPECT_NE(enciphered, cipher.Encrypt(plain));
    EXPECT_EQ(cipher.Decrypt(enciphered, material.passPhrase, material.salt), plain);
    // A wrong key usually breaks the padding and throws, which leaves this null. By chance the
    // padding can also look right and yield other text, so both outcomes are accepted and only the
    // original text fails.
    std::optional<std::string> withDefaults;
    try {
      withDefaults = cipher.Decrypt(enciphered);
    } catch (const CipherError&) {
    }
    EXPECT_NE(withDefaults, plain);
  }
}

TEST(StringCipherUtilTest, NewDefaultVectorReachesOnlyInstancesCreatedAfterwards) {
  const StringCipherUtil::InitVector original = StringCipherUtil::DefaultInitVectorBytes();
  // Calling Instance() here makes sure the shared instance exists, with its own copy of the
  // vector, before the default changes.
  const std::string before = *StringCipherUtil::Instance().Encrypt("42");
  StringCipherUtil::InitVector changed = original;
  // One flipped bit is enough for a different vector and keeps its size.
  changed[0] ^= 0x01;
  StringCipherUtil::SetDefaultInitVectorBytes(changed);
  const StringCipherUtil later;
  const std::string afterInstance = *StringCipherUtil::Instance().Encrypt("42");
  const std::string afterLater = *later.Encrypt("42");
  // Restored before the checks, once all results are collected, so instances created from here on
  // get the original vector.
  StringCipherUtil::SetDefaultInitVectorBytes(original);

  EXPECT_EQ(afterInstance, before);
  EXPECT_EQ(later.InitVectorBytes, changed);
  EXPECT_NE(afterLater, before);
}

}  // namespace
