/*
 * Tests parsing text and QVariant values with a fallback, parsing boxes from bracketed text, and
 * converting BoundingBox to and from Qt rectangles and points. The expected values show the
 * conventions. An integer box includes its last row and column, so its QRect is one wider and
 * taller than x1 - x0. A float box's edges map straight onto QRectF edges. Unparsable input gives
 * the caller's fallback or BoundingBox::Empty().
 */
#include "common/qt/conversions.h"

#include <gtest/gtest.h>
#include <limits>
#include <ostream>

// Lets gtest print boxes in failed comparisons, corner by corner.
template <typename T> std::ostream& operator<<(std::ostream& out, const BoundingBox<T>& box)
{
    return out << "(" << box.x0 << ", " << box.y0 << ", " << box.x1 << ", " << box.y1 << ")";
}

TEST(Conversions, NumbersFallBackWhenTheTextIsNoNumber)
{
    EXPECT_EQ(string_to_int("42", -1), 42);
    EXPECT_EQ(string_to_int("-7", -1), -7);
    // A number followed by other characters is rejected whole, not read as 4.
    EXPECT_EQ(string_to_int("4x", -1), -1);
    EXPECT_EQ(string_to_int("", 5), 5);
    // The value is too large for int, so the fallback comes back.
    EXPECT_EQ(string_to_int("99999999999", 5), 5);
    EXPECT_FLOAT_EQ(string_to_float("2.5", 0.0f), 2.5f);
    // A comma as decimal separator is not accepted.
    EXPECT_FLOAT_EQ(string_to_float("2,5", 9.0f), 9.0f);

    EXPECT_EQ(variant_to_int(QVariant(12), -1), 12);
    EXPECT_EQ(variant_to_int(QVariant("13"), -1), 13);
    EXPECT_EQ(variant_to_int(QVariant("thirteen"), -1), -1);
    // A null variant gives the fallback.
    EXPECT_EQ(variant_to_int(QVariant(), -1), -1);
    EXPECT_FLOAT_EQ(variant_to_float(QVariant(0.25), 1.0f), 0.25f);
    EXPECT_FLOAT_EQ(variant_to_float(QVariant("half"), 1.0f), 1.0f);
}

TEST(Conversions, StringToBool)
{
    struct Case
    {
        const char* text;
        bool fallback;
        bool expected;
    };
    // "1", "t" and "true" in any letter case give true, and "0", "f" and "false" in any case give
    // false. Anything else, including empty, padded or "01", returns the fallback.
    const Case cases[] = {
        {"1", false, true},    {"t", false, true},      {"T", false, true},     {"true", false, true},
        {"TRUE", false, true}, {"tRuE", false, true},   {"0", true, false},     {"f", true, false},
        {"F", true, false},    {"false", true, false},  {"False", true, false}, {"yes", true, true},
        {"yes", false, false}, {"", true, true},        {"", false, false},     {" 1", false, false},
        {"01", false, false},  {"truex", false, false}, {"no", true, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(string_to_bool(c.text, c.fallback), c.expected)
            << "text '" << c.text << "' fallback " << c.fallback;
}

TEST(Conversions, ParseBox)
{
    struct Case
    {
        const char* text;
        BoundingBox<int> expected;
    };
    const BoundingBox<int> empty = BoundingBox<int>::Empty();
    // The first bracketed group anywhere in the text is read, with spaces or tabs around the
    // numbers. Fewer than four numbers, a minus sign or a decimal point gives Empty().
    const Case cases[] = {
        {"[1,2,3,4]", {1, 2, 3, 4}},
        {"size: [1 , 2,3 ,4] px", {1, 2, 3, 4}},
        {"[10,\t20 ,  30,40]", {10, 20, 30, 40}},
        {"[1,2,3]", empty},
        {"[-1,2,3,4]", empty},
        {"[1.5,2,3,4]", empty},
        {"", empty},
        {"[1,2,3,4] [5,6,7,8]", {1, 2, 3, 4}},
        {"[99999999999,2,99999999999,4]", {0, 2, -1, 4}}, // too large for int
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_box(c.text), c.expected) << "text '" << c.text << "'";
}

TEST(Conversions, ParseBoxF)
{
    struct Case
    {
        const char* text;
        BoundingBox<float> expected;
    };
    const BoundingBox<float> empty = BoundingBox<float>::Empty();
    // The float parser accepts decimals, but not a bare trailing point like "1.", a minus sign, or
    // three numbers.
    const Case cases[] = {
        {"[0.5, 1, 2.25, 3]", {0.5f, 1.0f, 2.25f, 3.0f}},
        {"box [1,2,3,4]", {1, 2, 3, 4}},
        {"[1.,2,3,4]", empty},
        {"[-0.5,1,2,3]", empty},
        {"[0.5,1,2]", empty},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_box_f(c.text), c.expected) << "text '" << c.text << "'";
    const BoundingBox<float> emptyBox = parse_box_f("nothing");
    // An empty float box is inverted: x0 sits at the largest float and x1 at its negative.
    EXPECT_EQ(emptyBox.x0, std::numeric_limits<float>::max());
    EXPECT_EQ(emptyBox.x1, -std::numeric_limits<float>::max());
}

TEST(Conversions, BoxesAndQtRectangles)
{
    // Empty() and a box whose x1 lies left of x0 both become a null QRect.
    EXPECT_TRUE(box_to_qrect(BoundingBox<int>::Empty()).isNull());
    EXPECT_TRUE(box_to_qrect(BoundingBox<int>{5, 5, 4, 9}).isNull());
    // Inclusive corners: {2,3,2,3} is a single pixel, since width = x1 - x0 + 1.
    EXPECT_EQ(box_to_qrect(BoundingBox<int>{2, 3, 2, 3}), QRect(2, 3, 1, 1));
    EXPECT_EQ(box_to_qrect(BoundingBox<int>{0, 0, 9, 4}), QRect(0, 0, 10, 5));
    // Back from a QRect: x1 = 2 + 10 - 1 = 11 and y1 = 3 + 5 - 1 = 7.
    EXPECT_EQ(box_from_qrect(QRect(2, 3, 10, 5)), (BoundingBox<int>{2, 3, 11, 7}));
    EXPECT_EQ(box_from_qrect(box_to_qrect({-4, 1, 6, 8})), (BoundingBox<int>{-4, 1, 6, 8}));

    // An empty float box becomes a zero rectangle, not a huge inverted one.
    EXPECT_EQ(box_to_qrectf(BoundingBox<float>::Empty()), QRectF(0, 0, 0, 0));
    // Float edges are exclusive: width = 2.5 - 0.5 = 2.0.
    EXPECT_EQ(box_to_qrectf(BoundingBox<float>{0.5f, 1.0f, 2.5f, 4.0f}), QRectF(0.5, 1.0, 2.0, 3.0));
    EXPECT_EQ(box_from_qrectf(QRectF(0.5, 1.0, 2.0, 3.0)), (BoundingBox<float>{0.5f, 1.0f, 2.5f, 4.0f}));

    // Enclosing rounds outward (0.5 to 0, 1.5 to 2), while inside rounds inward (both edges to 1).
    EXPECT_EQ(box_enclosing_qrectf(QRectF(0.5, 0.5, 1, 1)), (BoundingBox<int>{0, 0, 2, 2}));
    EXPECT_EQ(box_inside_qrectf(QRectF(0.5, 0.5, 1, 1)), (BoundingBox<int>{1, 1, 1, 1}));
    // Left edge -1.5 floors to -2 and right edge 1.5 ceils to 2; inside gives -1 and 1.
    EXPECT_EQ(box_enclosing_qrectf(QRectF(-1.5, 2, 3, 1)), (BoundingBox<int>{-2, 2, 2, 3}));
    EXPECT_EQ(box_inside_qrectf(QRectF(-1.5, 2, 3, 1)), (BoundingBox<int>{-1, 2, 1, 3}));
}

TEST(Conversions, ClampToBox)
{
    const BoundingBox<int> box{0, 0, 9, 9};
    struct Case
    {
        QPointF point;
        QPointF expected;
    };
    // Each axis is clamped separately to 0..9. Fractions inside the box are kept, and -0.5 becomes
    // 0.
    const Case cases[] = {
        {{-5, 50}, {0, 9}},      {{4.5, 3.25}, {4.5, 3.25}}, {{9, 0}, {9, 0}},
        {{8.99, 12}, {8.99, 9}}, {{-0.5, -0.5}, {0, 0}},
    };
    for (const auto& c : cases) {
        const QPointF clamped = clamp_to_box(c.point, box);
        EXPECT_EQ(clamped, c.expected) << "point (" << c.point.x() << ", " << c.point.y() << ") gave ("
                                       << clamped.x() << ", " << clamped.y() << ")";
    }
    EXPECT_EQ(clamp_to_box(QPoint(-5, 50), box), QPoint(0, 9));
    EXPECT_EQ(clamp_to_box(QPoint(3, 4), box), QPoint(3, 4));
}

TEST(Conversions, PlainPointsAndQtPoints)
{
    struct FloatPoint
    {
        float x, y;
    };
    struct IntPoint
    {
        int x, y;
    };
    // Local structs with x and y members stand in for plain point types.
    const FloatPoint f = to_float_point<FloatPoint>(QPointF(1.5, -2.25));
    EXPECT_FLOAT_EQ(f.x, 1.5f);
    EXPECT_FLOAT_EQ(f.y, -2.25f);
    EXPECT_EQ(to_qpointf(FloatPoint{0.5f, 3.0f}), QPointF(0.5, 3.0));

    const IntPoint i = to_int_point<IntPoint>(QPoint(-3, 7));
    EXPECT_EQ(i.x, -3);
    EXPECT_EQ(i.y, 7);
    EXPECT_EQ(to_qpoint(IntPoint{4, -5}), QPoint(4, -5));
}
