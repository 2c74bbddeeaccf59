// A token longer than many blocks is scanned once: the characters the tokeniser looks at
// stay about the length of the file. Scanning the token again from its start with every
// block would look at each character about (blocks / 2) times, here 64 times.
#include <algorithm>
#include <cstring>
#include <istream>
#include <streambuf>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/xml/qx_sax.h"

namespace {

// A seekable stream of head + `length` times `fill` + tail, made as it is read.
class TGeneratedBuf : public std::streambuf {
public:
  TGeneratedBuf(std::string head, char fill, std::size_t length, std::string tail)
      : head_(std::move(head)),
        tail_(std::move(tail)),
        fill_(fill),
        size_(head_.size() + length + tail_.size())
  {}

protected:
  int_type underflow() override
  {
    if (position_ >= size_) return traits_type::eof();
    const std::size_t n = std::min(sizeof chunk_, size_ - position_);
    for (std::size_t i = 0; i < n; ++i) chunk_[i] = At(position_ + i);
    setg(chunk_, chunk_, chunk_ + n);
    position_ += n;
    return traits_type::to_int_type(chunk_[0]);
  }
  pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode mode) override
  {
    const off_type here = static_cast<off_type>(position_) - (egptr() - gptr());
    const off_type base = dir == std::ios_base::beg   ? 0
                          : dir == std::ios_base::cur ? here
                                                      : static_cast<off_type>(size_);
    return seekpos(pos_type(base + off), mode);
  }
  pos_type seekpos(pos_type pos, std::ios_base::openmode) override
  {
    if (pos < 0 || static_cast<std::size_t>(pos) > size_) return pos_type(off_type(-1));
    position_ = static_cast<std::size_t>(pos);
    setg(chunk_, chunk_, chunk_);
    return pos;
  }

private:
  char At(std::size_t i) const
  {
    if (i < head_.size()) return head_[i];
    if (i >= size_ - tail_.size()) return tail_[i - (size_ - tail_.size())];
    return fill_;
  }
  std::string head_, tail_;
  char fill_;
  std::size_t size_;
  std::size_t position_ = 0;
  char chunk_[1 << 16];
};

TEST(QxSaxLongToken, EveryKindOfTokenIsScannedOnce)
{
  constexpr std::size_t kLength = std::size_t(8) << 20;
  struct Case {
    const char* what;
    std::string head;
    char fill;
    std::string tail;
  };
  const std::vector<Case> cases = {
      {"comment", "<r><!--", '-', "--></r>"},
      {"element name", "<r><", 'n', "/></r>"},
      {"attribute name", "<r ", 'n', "=\"1\"/>"},
      {"attribute value", "<r a=\"", 'v', "\"/>"},
      {"text", "<r>", 't', "</r>"},
      {"CDATA section", "<r><![CDATA[", ']', "]]></r>"},
      {"processing instruction", "<r><?p ", '?', "?></r>"},
  };
  for (const auto& c : cases) {
    TGeneratedBuf buf(c.head, c.fill, kLength, c.tail);
    std::istream in(&buf);
    std::size_t longest = 0;
    const auto keep = [&](std::size_t n) { longest = std::max(longest, n); };
    TqxSAX sax(
        [&](const std::string& name, const TAttributes& a) {
          keep(name.size());
          for (std::size_t i = 0; i < a.Count(); ++i) keep(a.Strings(i).size());
        },
        nullptr, [&](const std::string& t) { keep(t.size()); },
        [&](const std::string& t) { keep(t.size()); }, nullptr);
    sax.ParseStream(&in);
    EXPECT_LT(sax.ScannedCharacters(), 2 * kLength) << c.what;
    // The token was read whole (an instruction is skipped).
    if (std::string(c.what) != "processing instruction") {
      EXPECT_GE(longest, kLength) << c.what;
    }
  }
}

}  // namespace
