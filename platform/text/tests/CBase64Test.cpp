#include "platform/text/CBase64.h"

#include <gtest/gtest.h>

using platform::text::CBase64;

TEST(CBase64, Rfc4648Vectors) {
    struct Case {
        std::string bytes, text;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\0\xFF\xFE", 3), "AP/+"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CBase64::encode(c.bytes.data(), c.bytes.size(), 0), c.text) << c.text;
        EXPECT_EQ(CBase64::decode(c.text), c.bytes) << c.text;
    }
    EXPECT_EQ(CBase64().encode("ab", 2, 1), "YWI="); // the flag has no effect
}

TEST(CBase64, RoundTripOfEveryByte) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += char(i);
    for (size_t n : {size_t(254), size_t(255), size_t(256)}) {
        const std::string text = CBase64::encode(all.substr(0, n));
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(CBase64::decode(text), all.substr(0, n));
    }
}

TEST(CBase64, DecodeStopsAtTheFirstForeignCharacter) {
    struct Case {
        std::string text, bytes;
    } cases[] = {
        {"Zm9v YmFy", "foo"},
        {"Zm9v\r\nYmFy", "foo"},
        {"Zm9vYg==Zm9v", "foob"},
        {"Zm9vYmE", "fooba"},
        {"Zm9vYg", "foob"},
        {"Zm9vY", "foo"},
        {"Z", ""},
        {"*Zm9v", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CBase64::decode(c.text), c.bytes) << c.text;
}

TEST(CBase64, TextsWrittenBeforeReadAndWriteTheSameBytes) {
    // Settings texts as earlier versions wrote them into the command XML (UTF-8 and binary bytes).
    struct Case {
        std::string bytes, text;
    } cases[] = {
        {"\xE7\x94\xB2\xE4\xB9\x99 label 001", "55Sy5LmZIGxhYmVsIDAwMQ=="},
        {std::string("[ScreenData]\x01\xFF\x80?"), "W1NjcmVlbkRhdGFdAf+APw=="},
        {"\xFA\xFB\xFC\xFD\xFE\xFF", "+vv8/f7/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CBase64::encode(c.bytes), c.text);
        EXPECT_EQ(CBase64::decode(c.text), c.bytes) << c.text;
    }
}
