// Secrets: a phrase as typed, everything made from it and the key. They live only in memory that
// is locked out of swap and core dumps and guarded by inaccessible pages where the platform has
// them, and they are wiped when they go, on every path: no hand-written wipe anywhere else.
//
//   TSecretBytes phrase(64);          // room for 64 bytes, none used yet
//   phrase.Append("typed");           // never grows past its room: throws std::length_error
//   Use(phrase.View());               // a view that must not be copied into ordinary memory
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

namespace shs {

namespace detail {

// The raw room of a secret: `bytes` bytes of guarded memory, wiped and returned when it goes.
class TSecretRoom {
 public:
  TSecretRoom() noexcept = default;
  explicit TSecretRoom(std::size_t bytes);
  ~TSecretRoom();
  TSecretRoom(TSecretRoom&& other) noexcept
      : fData(std::exchange(other.fData, nullptr)), fBytes(std::exchange(other.fBytes, 0)) {}
  TSecretRoom& operator=(TSecretRoom&& other) noexcept {
    std::swap(fData, other.fData);
    std::swap(fBytes, other.fBytes);
    return *this;
  }
  TSecretRoom(const TSecretRoom&) = delete;
  TSecretRoom& operator=(const TSecretRoom&) = delete;

  void* Data() const noexcept { return fData; }
  std::size_t Bytes() const noexcept { return fBytes; }

 private:
  void* fData = nullptr;
  std::size_t fBytes = 0;
};

// Throws std::length_error: a secret was asked to grow past its room.
[[noreturn]] void ThrowSecretFull();

}  // namespace detail

// A string of `Char` in guarded memory, with a fixed room given at construction.
template <class Char>
class TSecret {
 public:
  TSecret() noexcept = default;
  explicit TSecret(std::size_t room) : fRoom(room * sizeof(Char)), fRoomChars(room) {}
  // A copy of `chars`, with exactly the room it needs.
  explicit TSecret(std::basic_string_view<Char> chars) : TSecret(chars.size()) { Append(chars); }

  TSecret(TSecret&& other) noexcept
      : fRoom(std::move(other.fRoom)),
        fRoomChars(std::exchange(other.fRoomChars, 0)),
        fSize(std::exchange(other.fSize, 0)) {}
  TSecret& operator=(TSecret&& other) noexcept {
    fRoom = std::move(other.fRoom);
    std::swap(fRoomChars, other.fRoomChars);
    std::swap(fSize, other.fSize);
    return *this;
  }

  Char* Data() noexcept { return static_cast<Char*>(fRoom.Data()); }
  const Char* Data() const noexcept { return static_cast<const Char*>(fRoom.Data()); }
  std::size_t Size() const noexcept { return fSize; }
  std::size_t Room() const noexcept { return fRoomChars; }
  bool Empty() const noexcept { return fSize == 0; }
  std::basic_string_view<Char> View() const noexcept { return {Data(), fSize}; }
  Char& operator[](std::size_t i) noexcept { return Data()[i]; }
  Char operator[](std::size_t i) const noexcept { return Data()[i]; }

  // Sets the size to `size` (at most the room); characters added are zero.
  void Resize(std::size_t size) {
    if (size > fRoomChars) detail::ThrowSecretFull();
    for (std::size_t i = fSize; i < size; ++i) Data()[i] = Char{};
    fSize = size;
  }
  void Append(Char c) {
    if (fSize == fRoomChars) detail::ThrowSecretFull();
    Data()[fSize++] = c;
  }
  void Append(std::basic_string_view<Char> chars) {
    if (chars.size() > fRoomChars - fSize) detail::ThrowSecretFull();
    for (Char c : chars) Data()[fSize++] = c;
  }
  void Clear() noexcept { fSize = 0; }

  friend bool operator==(const TSecret& a, const TSecret& b) noexcept { return a.View() == b.View(); }

 private:
  detail::TSecretRoom fRoom;
  std::size_t fRoomChars = 0;
  std::size_t fSize = 0;
};

using TSecretBytes = TSecret<char>;
using TSecretChars = TSecret<char32_t>;

}  // namespace shs
