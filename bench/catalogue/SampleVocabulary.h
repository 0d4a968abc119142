#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Japanese words and phrases the generated catalogue rows are made of, in
// the shapes a photographer's own catalogue has: a few photographers, a few
// dozen places, themes with their keywords, contests. The lists are fixed,
// so a seed alone decides what a generated catalogue holds.

struct SampleTheme
{
    QString theme;
    QStringList keywords;
};

const QStringList& samplePhotographers();
const QStringList& samplePlaces();
const QList<SampleTheme>& sampleThemes();
// Pieces of titles: a subject and a mood, joined as "<mood>の<subject>" or alike.
const QStringList& sampleTitleSubjects();
const QStringList& sampleTitleMoods();
// Whole sentences for the shooting summary and the notes.
const QStringList& sampleSummarySentences();
const QStringList& sampleNoteSentences();
const QStringList& sampleContests();
const QStringList& sampleContestThemes();
const QStringList& sampleMakers();
// Camera names, one list per maker in the order of sampleMakers().
const QList<QStringList>& sampleCameras();
