/*
 * Checks the Base64 helpers against the standard test vectors in both directions and round-trips
 * all 256 byte values. It also confirms that the decoder returns nullopt for any text that is not
 * canonical, padded, standard-alphabet Base64.
 */
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "foundation/Base64.h"
#include "support/TestEnvironment.h"

using foundation::Data;

using testing_support::bytesOf;

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    const struct {
        const char* plain;
        const char* encoded;
    } cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(foundation::base64EncodedString(bytesOf(c.plain)), c.encoded);
        EXPECT_EQ(foundation::base64Decoded(c.encoded), bytesOf(c.plain)) << c.encoded;
    }
    Data everyByte;
    // Counting down puts the highest bytes first, so the eight-character prefix checked below
    // covers bytes 255 down to 250.
    for (int value = 255; value >= 0; --value) {
        everyByte.push_back(static_cast<std::uint8_t>(value));
    }
    const std::string encoded = foundation::base64EncodedString(everyByte);
    EXPECT_EQ(encoded.substr(0, 8), "//79/Pv6");
    EXPECT_EQ(foundation::base64Decoded(encoded), everyByte);
}

TEST(Base64, RejectsEverythingButTheCanonicalForm) {
    for (const char* text : {"Zg", "Zg=", "Zm9", "Z===", "====", "Zg==Zg==", "Zm=v", "Zh==", "Zm9=", "Zm9v\n",
                             " Zm9v", "Zm 9v", "Zm9-", "Zm9_", "Zm9v=", "Zm9v===="}) {
        EXPECT_EQ(foundation::base64Decoded(text), std::nullopt) << text;
    }
    // The embedded NUL is passed with an explicit length so that it reaches the decoder instead of
    // ending the text, and it must be refused too.
    EXPECT_EQ(foundation::base64Decoded(std::string_view("Zg\0=", 4)), std::nullopt);
}
