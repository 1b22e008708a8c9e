/*
 * Checks the path of key material from a JSON file into the shared cipher: loading parses and
 * validates the file, applying installs the result, and StringCipherUtil::Instance() then
 * enciphers with it. The applied material is process-wide state that outlives a test, so the
 * fixture puts the built-in material back after each one. Refusals are checked by the rule their
 * message names and by the absence of the secret from that message.
 */
#include "save/cipher_key_material.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "save/string_cipher_util.hpp"
#include "tests/save/cipher_fixture.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using Korvane::Utils::ApplyCipherKeyMaterial;
using Korvane::Utils::BuiltInCipherKeyMaterial;
using Korvane::Utils::CipherConfigError;
using Korvane::Utils::CipherKeyMaterial;
using Korvane::Utils::LoadCipherKeyMaterial;
using Korvane::Utils::StringCipherUtil;
using save_tests::BytesOf;

std::filesystem::path SourceFile(const char* relative) {
  // An unset variable records a failure but does not end the helper, so the fallback to "." is
  // what keeps a null pointer out of the path constructor.
  const char* root = std::getenv("BUSDRIVE_SOURCE_DIR");
  EXPECT_NE(root, nullptr) << "BUSDRIVE_SOURCE_DIR is set by ctest";
  return std::filesystem::path(root == nullptr ? "." : root) / relative;
}

class CipherKeyMaterialTest : public ::testing::Test {
 protected:
  // gtest also runs this after a failed test, so material applied by one test cannot change the
  // ciphertext the next one expects.
  void TearDown() override { ApplyCipherKeyMaterial(BuiltInCipherKeyMaterial()); }

  std::filesystem::path Write(std::string_view json) {
    const std::filesystem::path file = folder / "cipher.json";
    testing_support::WriteFileBytes(file, json);
    return file;
  }

  testing_support::TempFolder folder{"cipher"};
};

TEST_F(CipherKeyMaterialTest, BuiltInValuesAreThoseOfTheConfigFile) {
  const CipherKeyMaterial file = LoadCipherKeyMaterial(SourceFile("config/cipher.json"));
  const CipherKeyMaterial builtIn = BuiltInCipherKeyMaterial();
  EXPECT_EQ(builtIn.passPhrase, file.passPhrase);
  EXPECT_EQ(builtIn.initVector, file.initVector);
  EXPECT_EQ(builtIn.salt, file.salt);

  // The shared instance enciphers with them when a call names nothing.
  StringCipherUtil explicitCipher;
  // The vector belongs to the instance while pass phrase and salt go with the call. Loading
  // refuses a vector of any length but 16, which bounds this copy.
  std::copy(file.initVector.begin(), file.initVector.end(), explicitCipher.InitVectorBytes.begin());
  EXPECT_EQ(StringCipherUtil::Instance().Encrypt("Game_1_0_Coins"),
            explicitCipher.Encrypt("Game_1_0_Coins", file.passPhrase, BytesOf(file.salt)));
}

TEST_F(CipherKeyMaterialTest, AppliedMaterialReplacesTheDefaultsAndTheSharedVector) {
  // Must come before the switch, while the shared instance still has the built-in material.
  const std::string builtInCipher = *StringCipherUtil::Instance().Encrypt("1500");
  const CipherKeyMaterial other = LoadCipherKeyMaterial(Write(
      R"({"passPhrase": "Fixture0Pass9Key", "initVector": "Fixture1Vector23", "salt": "pepper!s"})"));
  ApplyCipherKeyMaterial(other);

  EXPECT_EQ(StringCipherUtil::DefaultPassPhrase(), "Fixture0Pass9Key");
  EXPECT_EQ(StringCipherUtil::DefaultSalt(), BytesOf("pepper!s"));
  // The fixture's vector from the openssl tool: "7" -> 90-18-...
  EXPECT_EQ(StringCipherUtil::Instance().Encrypt("7"),
            "90-18-B9-FC-CA-4D-08-08-9D-BB-AE-4C-B8-40-C5-F0");
  // Deciphering under other material can end in two ways: an exception, which leaves this empty,
  // or other text when the padding happens to look valid. Both differ from "1500", so either
  // outcome passes.
  std::optional<std::string> underOther;
  try {
    underOther = StringCipherUtil::Instance().Decrypt(builtInCipher);
  } catch (const Korvane::Utils::CipherError&) {
  }
  EXPECT_NE(underOther, "1500");
}

struct BadFile {
  const char* name;
  std::string json;
  std::string rule;  // part of the message
};

TEST_F(CipherKeyMaterialTest, UnusableFilesAreRefusedNamingTheRuleButNoValue) {
  // Exactly 16 characters, so it is usable as pass phrase and as vector. substr(1) makes 15 and
  // the added "x" 17, one to each side of the required length.
  const std::string secret = "Sec0ret0Value00x";
  const std::vector<BadFile> files = {
      {"not JSON", R"({"passPhrase": ")" + secret, "not valid JSON"},
      {"number beyond a double",
       R"({"passPhrase": ")" + secret + R"(", "initVector": 1e400, "salt": "abcdefgh"})",
       "holds a number that cannot be read"},
      {"not an object", R"(["x"])", "must be a JSON object"},
      {"missing salt", R"({"passPhrase": ")" + secret + R"(", "initVector": ")" + secret + "\"}",
       "missing \"salt\""},
      {"number", R"({"passPhrase": 12, "initVector": ")" + secret + R"(", "salt": "abcdefgh"})",
       "\"passPhrase\" must be a string"},
      {"unknown field",
       R"({"passPhrase": ")" + secret + R"(", "initVector": ")" + secret +
           R"(", "salt": "abcdefgh", ")" + secret + R"(": "x"})",
       "has a field other than"},
      {"short vector",
       R"({"passPhrase": ")" + secret + R"(", "initVector": ")" + secret.substr(1) +
           R"(", "salt": "abcdefgh"})",
       "initVector must be exactly 16 characters"},
      {"long vector",
       R"({"passPhrase": ")" + secret + R"(", "initVector": ")" + secret + "x" +
           R"(", "salt": "abcdefgh"})",
       "initVector must be exactly 16 characters"},
      {"short salt",
       R"({"passPhrase": ")" + secret + R"(", "initVector": ")" + secret +
           R"(", "salt": "abc!efg"})",
       "salt must have at least 8 characters"},
      {"empty pass phrase",
       R"({"passPhrase": "", "initVector": ")" + secret + R"(", "salt": "abcdefgh"})",
       "passPhrase must not be empty"},
      {"non-ASCII",
       R"({"passPhrase": ")" + secret + R"(", "initVector": ")" + secret +
           R"(", "salt": "abcdefg\u00e7"})",
       "salt must be printable ASCII"},
      {"control character",
       R"({"passPhrase": "a\tb", "initVector": ")" + secret + R"(", "salt": "abcdefgh"})",
       "passPhrase must be printable ASCII"},
  };
  for (const BadFile& bad : files) {
    SCOPED_TRACE(bad.name);
    const std::filesystem::path file = Write(bad.json);
    try {
      (void)LoadCipherKeyMaterial(file);
      ADD_FAILURE() << "accepted";
    } catch (const CipherConfigError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(bad.rule), std::string::npos) << message;
      EXPECT_NE(message.find(file.string()), std::string::npos) << message;
      EXPECT_EQ(message.find("Sec0ret"), std::string::npos) << message;
    }
  }
}

TEST_F(CipherKeyMaterialTest, WhatIsNoSettingsFileIsRefusedUnread) {
  // One byte over the limit and nothing but spaces: the size rule in the message shows that the
  // length was checked ahead of the parsing, which would have complained about JSON.
  testing_support::WriteFileBytes(folder / "huge.json",
                                  std::string(Korvane::Utils::kMaxCipherConfigBytes + 1, ' '));
  const struct {
    std::filesystem::path file;
    std::string rule;
  } cases[] = {
      {folder / "absent.json", "does not exist"},
      {folder.path(), "is not a regular file"},
      // A read of it would never end.
      {"/dev/zero", "is not a regular file"},
      {folder / "huge.json", "bytes; a settings file may hold at most 65536"},
  };
  for (const auto& bad : cases) {
    SCOPED_TRACE(bad.file.string());
    try {
      (void)LoadCipherKeyMaterial(bad.file);
      ADD_FAILURE() << "accepted";
    } catch (const CipherConfigError& error) {
      EXPECT_NE(std::string(error.what()).find(bad.rule), std::string::npos) << error.what();
    }
  }
}

TEST_F(CipherKeyMaterialTest, UnusableMaterialIsNotApplied) {
  const std::string before = *StringCipherUtil::Instance().Encrypt("1500");
  // Just the vector breaks a rule, with 5 characters instead of 16. The unchanged ciphertext
  // afterwards shows that the two usable fields were not installed ahead of the check.
  EXPECT_THROW(ApplyCipherKeyMaterial({"Fixture0Pass9Key", "short", "pepper!s"}),
               CipherConfigError);
  EXPECT_EQ(StringCipherUtil::Instance().Encrypt("1500"), before);
}

}  // namespace
