#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <random>

// One generated TAVOLIN row, every column but TOUROKUID (the catalogue gives
// it) and GAZOU (the generator decides which rows get a picture). A null
// QString or QDate, and a null QVariant mark, is SQL NULL.
struct SampleRow
{
    QDateTime satueibi;
    QString satueisha;
    QString satueiti;
    QString theme;
    QString keyword;
    QString title;
    QDate hozonbi;
    QString satueiyousi;
    QString dirname;
    QString filename;
    QString maker;
    QString camera;
    QString oubosaki;
    QDate oubobi;
    QString oubotheme;
    QString oubotitle;
    QDate simekiribi;
    QString bikou;
    QVariant okiniiri;
    QVariant juuyou;
    QVariant oubosakuhinka;
    QString registrant;
};

// Makes rowCount rows from a seed, in strictly ascending shooting date and
// time spread over twenty years, so that the n-th row made is the n-th row
// of the catalogue dataset (ordered by SATUEIBI) of a fresh catalogue. About
// one row in five is a contest entry with its contest columns filled, one in
// ten a favourite, one in twenty important; every text is Japanese.
class SampleRowMaker
{
public:
    SampleRowMaker(quint32 seed, int rowCount);

    SampleRow next();

private:
    int pick(int size);
    bool chance(int oneIn);
    // A set mark is 1; an unset one is 0 or null, as both occur in real files.
    QVariant mark(int oneIn);

    std::mt19937 m_random;
    QDateTime m_clock;
    qint64 m_meanGapSeconds;
    int m_made = 0;
};
