#pragma once

// The command line of one verb: positional arguments, "--name value" options and "--name"
// switches, checked against what the verb accepts.

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarvane::cli {

class Arguments {
  public:
    // `valueOptions`: names that take a value; `switches`: names that take none.
    // Returns an error text (French) when an argument is unknown or a value is missing.
    std::optional<QString> parse(const QStringList& args, const QStringList& valueOptions,
                                 const QStringList& switches);

    const QStringList& positional() const { return positional_; }
    bool has(const QString& name) const { return values_.contains(name) || switches_.contains(name); }
    QString value(const QString& name, const QString& fallback = {}) const {
        return values_.value(name, fallback);
    }

  private:
    QStringList positional_;
    QMap<QString, QString> values_;
    QStringList switches_;
};

} // namespace tarvane::cli
