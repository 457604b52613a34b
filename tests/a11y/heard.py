# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later

"""The program's texts as a teacher reads them aloud, written out once for both
screen-reader runs: "№" is «номер», the variables are «икс», «игрек» and «ка» (the Cyrillic у
and х used for y and x too), a hyphen before a number is a minus sign (U+2212), a slash
between terms a division sign (U+00F7), quotes are not read and runs of spaces are one.

These are the names a screen reader gets; what a voice then hears of the signs is
speech-dispatcher's affair (see `voiced`)."""

import re

RIGHT, WRONG = "верно", "неверно"

WELCOME_TITLE = "График функции игрек равно ка разделить на икс"
WELCOME = [
    "Тест График функции игрек равно ка разделить на икс",
    "Тест состоит из 5 вопросов.",
    "Вам необходимо отметить переключатель, соответствующий номеру правильного ответа и "
    "нажать кнопку Следующий вопрос. В каждом вопросе правильный ответ только один!",
]
START = "Начать тест"

TEST_TITLE = "Тест График функции игрек равно ка разделить на икс"
ANSWERS_HEADING = "Варианты ответа"
GRAPH = "График функции игрек равно 2 разделить на икс, гипербола в первой и третьей четвертях"
NEXT, LAST = "Следующий вопрос", "Результат"

# Per question: its text, its answers, the index of the right one, whether the graph shows.
QUESTIONS = [
    ("Коэффициент обратной пропорциональности функции игрек равно 5 разделить на икс равен",
     ["5", "1 разделить на 5", "минус 5"], 0, False),
    ("Графиком функции игрек равно ка разделить на икс является",
     ["парабола", "гипербола", "прямая"], 1, False),
    ("График функции игрек равно 5 разделить на икс располагается",
     ["в первой и третьей четверти", "во второй и четвёртой четверти",
      "в первой и четвёртой четверти", "во второй и третьей четверти"], 0, False),
    ("Дан график функции игрек равно 2 разделить на икс, определите значение функции в точке с координатой "
     "икс равно минус 2", ["1", "минус 1", "2"], 1, True),
    ("Функция игрек равно минус 3 разделить на икс является", ["возрастающей", "убывающей"], 0, False),
]

RESULTS_TITLE = "Результаты теста"  # the results window is named by its heading
RESULTS_HEADINGS = ["номер вопроса", "вы ответили"]
EXIT = "Выход"


def number(n):
    return f"Вопрос номер {n}"


def advance(n):
    return LAST if n == len(QUESTIONS) else NEXT


def verdict_row(n, verdict):
    return f"Вопрос {n}, {verdict}"


def score(right_answers):
    return f"Правильных ответов, {right_answers}"


def group_name(n):
    """The answers' group: the number, the question and, on question 4, the graph."""
    text, _, _, graph = QUESTIONS[n - 1]
    return f"{number(n)}. {text}" + (f". {GRAPH}" if graph else "")


# What a voice gets for the signs in these texts, by speech-dispatcher's Russian symbol rules
# at Orca's default punctuation level.
SYMBOLS = {"/": "косая черта", "=": "равно", "\u2212": "минус", "\u00f7": "разделить на",
           '"': "кавычка", "-": "дефис"}


# What speech-dispatcher says for punctuation at Orca's level «все» (and partly «большинство»);
# left out of what is heard, so the texts compare alike at every level. The maths is no
# punctuation: the program names its signs in words, heard the same at every level.
PUNCTUATION_WORDS = re.compile(
    r"\b(восклицательный знак|вопросительный знак|точка с запятой|двоеточие|запятая|точка)\b")


def voiced(text):
    """Text as heard: signs said as words, punctuation and its names and spacing left out,
    lower case."""
    for symbol, word in SYMBOLS.items():
        text = text.replace(symbol, f" {word} ")
    text = re.sub(r"[^\w\s]", " ", text).lower()
    return " ".join(PUNCTUATION_WORDS.sub(" ", text).split())
