#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AdRequestBuilder;

/// The audience a request describes; Unknown unless set.
enum class AdGender { Unknown, Male, Female };

/// A calendar date of a request's birthday setting.
struct AdDate {
  int year = 0;
  int month = 0;  ///< 1..12
  int day = 0;    ///< 1..31
  bool operator==(const AdDate&) const = default;
};

/// What an advert load asks the advertising network for. Made by the
/// Builder; an empty request asks for any advert.
struct AdRequest {
  /// The test-device id that stands for the simulator of the development
  /// tools; a request naming it gets test adverts.
  static constexpr const char* kTestDeviceSimulator = "SIMULATOR";

  std::vector<std::string> keywords;
  AdGender gender = AdGender::Unknown;
  std::optional<AdDate> birthday;
  /// Unset unless tagged either way.
  std::optional<bool> childDirected;
  std::map<std::string, std::string> extras;
  std::vector<std::string> testDevices;

  bool operator==(const AdRequest&) const = default;

  /// Made with AdRequestBuilder.
  using Builder = AdRequestBuilder;
};

/// Collects a request's settings in the order they are given and builds it.
class AdRequestBuilder {
 public:
  AdRequestBuilder& AddKeyword(std::string keyword);
  AdRequestBuilder& SetGender(AdGender gender);
  AdRequestBuilder& SetBirthday(AdDate birthday);
  AdRequestBuilder& TagForChildDirectedTreatment(bool childDirected);
  /// A later value for the same key replaces the earlier one.
  AdRequestBuilder& AddExtra(std::string key, std::string value);
  AdRequestBuilder& AddTestDevice(std::string deviceId);
  [[nodiscard]] AdRequest Build() const { return request_; }

 private:
  AdRequest request_;
};

}  // namespace engine
