// Many names in one block of bytes: what a big folder's names cost. Pure.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tq::platform {

// Names in one block of bytes, each ended by a NUL (a host name holds
// none), found by where they start: a big folder's names cost their bytes
// and four more each, not an allocation each.
class NameBlock {
 public:
  NameBlock() = default;
  NameBlock(std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names) add(name);
  }
  explicit NameBlock(const std::vector<std::string>& names) {
    for (const std::string& name : names) add(name);
  }
  void add(std::string_view name) {
    starts_.push_back(static_cast<uint32_t>(bytes_.size()));
    (bytes_ += name) += '\0';
  }
  void reserve(size_t names, size_t bytes) {
    starts_.reserve(names);
    bytes_.reserve(bytes);
  }
  size_t size() const { return starts_.size(); }
  bool empty() const { return starts_.empty(); }
  size_t bytes() const { return bytes_.size(); }
  std::string_view operator[](size_t k) const {
    const uint32_t end = k + 1 < starts_.size() ? starts_[k + 1] : static_cast<uint32_t>(bytes_.size());
    return {bytes_.data() + starts_[k], end - starts_[k] - 1};
  }
  // NUL-ended, for the host's calls.
  const char* c_str(size_t k) const { return bytes_.data() + starts_[k]; }
  // The first name not less than `name`, in a block in byte order.
  size_t lower_bound(std::string_view name) const {
    size_t first = 0, count = size();
    while (count > 0) {
      const size_t half = count / 2;
      if ((*this)[first + half] < name) {
        first += half + 1;
        count -= half + 1;
      } else {
        count = half;
      }
    }
    return first;
  }
  std::vector<std::string> strings() const {
    std::vector<std::string> out;
    out.reserve(size());
    for (size_t k = 0; k < size(); ++k) out.emplace_back((*this)[k]);
    return out;
  }

 private:
  std::string bytes_;
  std::vector<uint32_t> starts_;
};

}  // namespace tq::platform
