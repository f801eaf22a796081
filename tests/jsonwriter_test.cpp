#include "cli/jsonwriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarvane::cli {
namespace {

// The writer lays out a document as QJsonDocument::Indented does: nesting, empty arrays and
// objects, and numbers whole, fractional, signed, tiny, huge and not finite.
TEST(JsonWriter, WritesWhatQtWritesOfTheSameDocument) {
    const double numbers[] = {0.0,
                              -0.0,
                              1.0,
                              -3.0,
                              0.1,
                              61.27,
                              1e21,
                              123456789012345678.0,
                              5e-324,
                              2185.305048511758,
                              std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity()};
    QJsonArray qtRows;
    JsonWriter w;
    w.beginObject();
    w.key("a");
    w.beginArray();
    w.endArray();
    w.key("b");
    w.boolean(true);
    w.key("c");
    w.beginArray();
    for (const double n : numbers) {
        w.beginObject();
        w.key("lap");
        w.integer(-101);
        w.key("none");
        w.null();
        w.key("placed");
        w.boolean(false);
        w.key("value");
        w.number(n);
        w.key("z");
        w.beginObject();
        w.endObject();
        w.endObject();
        qtRows.append(QJsonObject{{QStringLiteral("value"), n},
                                  {QStringLiteral("lap"), -101},
                                  {QStringLiteral("placed"), false},
                                  {QStringLiteral("none"), QJsonValue(QJsonValue::Null)},
                                  {QStringLiteral("z"), QJsonObject{}}});
    }
    w.endArray();
    w.key("d");
    w.number(4.5);
    w.endObject();
    const QJsonObject qt{{QStringLiteral("d"), 4.5},
                         {QStringLiteral("c"), qtRows},
                         {QStringLiteral("b"), true},
                         {QStringLiteral("a"), QJsonArray{}}};
    EXPECT_EQ(w.text().toStdString(), QJsonDocument(qt).toJson(QJsonDocument::Indented).toStdString());
}

} // namespace
} // namespace tarvane::cli
