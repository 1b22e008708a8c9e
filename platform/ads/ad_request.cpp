/*
 * Collects advert request settings, each setter returning the builder so that calls can be
 * chained. Gender, birthday and the child tag keep the last value given, while keywords and test
 * devices accumulate, duplicates included. Build returns a copy, so the builder stays usable
 * afterwards.
 */
#include "platform/ads/ad_request.hpp"

namespace engine {

using Builder = AdRequestBuilder;

Builder& Builder::AddKeyword(std::string keyword) {
  request_.keywords.push_back(std::move(keyword));
  return *this;
}

Builder& Builder::SetGender(AdGender gender) {
  request_.gender = gender;
  return *this;
}

Builder& Builder::SetBirthday(AdDate birthday) {
  request_.birthday = birthday;
  return *this;
}

Builder& Builder::TagForChildDirectedTreatment(bool childDirected) {
  request_.childDirected = childDirected;
  return *this;
}

Builder& Builder::AddExtra(std::string key, std::string value) {
  request_.extras[std::move(key)] = std::move(value);
  return *this;
}

Builder& Builder::AddTestDevice(std::string deviceId) {
  request_.testDevices.push_back(std::move(deviceId));
  return *this;
}

}  // namespace engine
