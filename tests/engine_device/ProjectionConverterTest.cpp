// The degree-minute-second texts of the geographic origin.
#include "shared/ProjectionConverter.h"

#include <gtest/gtest.h>

namespace
{

constexpr double PI = 3.141592653589793;
constexpr double UNCHANGED = 123.0;

double Degrees(double d)
{
    return d * PI / 180.0;
}

double Parse(const char* text)
{
    double value = UNCHANGED;
    CProjectionConverter::ParseAngle(text, &value);
    return value;
}

TEST(ProjectionConverter, AcceptedTexts)
{
    struct
    {
        const char* text;
        double degrees;
    } cases[] = {
        {"402315N", 40 + 23 / 60.0 + 15 / 3600.0},
        {"402315s", -(40 + 23 / 60.0 + 15 / 3600.0)},
        {"0034200W", -(3 + 42 / 60.0)},
        {"0034200O", -(3 + 42 / 60.0)},
        {"0034200e", 3 + 42 / 60.0},
        {"402315050N", 40 + 23 / 60.0 + 15.05 / 3600.0},
        {"1795959999E", 179 + 59 / 60.0 + 59.999 / 3600.0},
        {"900000N", 90}, // the pole
        {"406000N", 41}, // 60 minutes pass the range test
        {"1800000w", -180},
        {"0000000n", 0},
    };
    for (const auto& c : cases)
    {
        EXPECT_DOUBLE_EQ(Parse(c.text), Degrees(c.degrees)) << c.text;
    }
}

TEST(ProjectionConverter, RejectedTextsLeaveTheValue)
{
    const char* rejected[] = {
        "900100N",     // the pole with minutes
        "910000N",     // beyond 90
        "4023150N",    // eight characters: 402 degrees
        "40231500N",   // nine characters
        "402315X",     // no hemisphere
        "4023156",     // a digit where the letter goes
        "406100N",     // 61 minutes
        "402361N",     // 61 seconds
        "4023610000N", // eleven: 402 degrees
        "-12315N",     // a sign inside a field
        " 12315N",     // a blank inside a field
        "",
    };
    for (const char* text : rejected)
    {
        EXPECT_DOUBLE_EQ(Parse(text), UNCHANGED) << '"' << text << '"';
    }
    CProjectionConverter::ParseAngle(nullptr, nullptr);
}

TEST(ProjectionConverter, SetOriginStoresTheFactorAndKeepsAnUnparsedAngle)
{
    CProjectionConverter converter;
    converter.SetOrigin("402315N", "bad", 1.0f);
    EXPECT_EQ(converter.m_fFactor, 1.0f);
    EXPECT_DOUBLE_EQ(converter.m_dLatitude, Degrees(40 + 23 / 60.0 + 15 / 3600.0));
    EXPECT_EQ(converter.m_dLongitude, 0.0);
}

} // namespace
