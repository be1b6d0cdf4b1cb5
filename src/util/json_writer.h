// A small writer of JSON text for the state dumps of the script runner.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class JsonWriter {
 public:
  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }
  void Key(const char* key) {
    Separator();
    String(key);
    out_ += ':';
    afterKey_ = true;
  }
  void Int(int64_t v) { Value(std::to_string(v)); }
  void UInt(uint64_t v) { Value(std::to_string(v)); }
  void Float(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    Value(buf);
  }
  void Null() { Value("null"); }
  void Bool(bool b) { Value(b ? "true" : "false"); }
  // Text is written byte for byte as Latin-1 code points, so Windows-1252 letters stay readable.
  void Str(const char* s) {
    Separator();
    String(s);
  }
  const std::string& Text() const { return out_; }

 private:
  void Open(char c) {
    Separator();
    out_ += c;
    first_.push_back(true);
  }
  void Close(char c) {
    out_ += c;
    first_.pop_back();
  }
  void Value(const std::string& v) {
    Separator();
    out_ += v;
  }
  // Puts a comma before every element of the open container except its first, and none right after
  // a key, so "a":1 stays joined; at top level, with no container open, nothing is added.
  void Separator() {
    if (afterKey_) {
      afterKey_ = false;
      return;
    }
    if (!first_.empty()) {
      if (!first_.back()) out_ += ',';
      first_.back() = false;
    }
  }
  void String(const char* s) {
    out_ += '"';
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p; ++p) {
      unsigned char c = *p;
      if (c == '"' || c == '\\') {
        out_ += '\\';
        out_ += char(c);
      } else if (c < 0x20) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", c);
        out_ += buf;
      } else if (c >= 0x80) {
        out_ += char(0xC0 | (c >> 6));
        out_ += char(0x80 | (c & 0x3F));
      } else {
        out_ += char(c);
      }
    }
    out_ += '"';
  }
  std::string out_;
  // One entry per open object or array, true until its first element is written; Open pushes and
  // Close pops, so the begin and end calls must pair up.
  std::vector<bool> first_;
  bool afterKey_ = false;
};
