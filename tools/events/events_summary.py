#!/usr/bin/env python3
"""Summarises the event file of a run (shadowgates --events FILE).

    tools/events/events_summary.py FILE

Prints the levels played with their outcome and game time (from a level's "started" record to
its "completed" or "failed" one), the passes and hits, and, when the bot played (--autoplay),
each wall's motion window and outcome. A line that is not a JSON object, or a record the summary
needs that lacks a field, stops it with exit status 2 and a message naming the file and the
line. Records of other kinds (log lines, frames, pointers) are skipped.
"""

import json
import sys


class BadLine(Exception):
    pass


def need(record, key, types, line):
    if key not in record:
        raise BadLine(f"line {line}: a '{record.get('kind')}' record without '{key}'")
    value = record[key]
    types = types if isinstance(types, tuple) else (types,)
    if not isinstance(value, types) or (isinstance(value, bool) and bool not in types):
        raise BadLine(f"line {line}: '{key}' of a '{record.get('kind')}' record has the wrong type: {json.dumps(value)}")
    return value


class Summary:
    def __init__(self):
        self.levels = []  # one dict per "started" record
        self.setup_failures = 0
        self.passes = 0
        self.hits = 0
        self.bot_walls = []  # one dict per window record, in order
        self.current = None

    def level_record(self, r, line):
        event = need(r, "event", str, line)
        name = need(r, "level", str, line)
        time = need(r, "time", (int, float), line)
        if event == "started":
            self.current = {"name": name, "start": time, "end": None, "ending": None, "passes": 0, "hit": None}
            self.levels.append(self.current)
        elif event in ("completed", "failed"):
            if self.current is not None and self.current["ending"] is None and self.current["name"] == name:
                self.current["end"] = time
                self.current["ending"] = event
        elif event == "setupFailed":
            self.setup_failures += 1
        elif event != "setup":
            raise BadLine(f"line {line}: unknown level event '{event}'")

    def pass_record(self, r, line):
        need(r, "level", str, line)
        need(r, "wall", str, line)
        self.passes += 1
        if self.current is not None and self.current["ending"] is None:
            self.current["passes"] += 1

    def hit_record(self, r, line):
        need(r, "level", str, line)
        walls = need(r, "walls", list, line)
        self.hits += 1
        if self.current is not None and self.current["ending"] is None:
            # A wall touched by several limbs is listed once per contact: name it once.
            self.current["hit"] = ", ".join(dict.fromkeys(str(w) for w in walls))

    def autoplay_record(self, r, line):
        event = need(r, "event", str, line)
        level = need(r, "level", str, line)
        wall = need(r, "wall", str, line)
        index = need(r, "index", int, line)
        if event == "window":
            has = "from" in r or "to" in r
            entry = {"level": level, "wall": wall, "index": index, "result": None, "window": None}
            if has:
                entry["window"] = (need(r, "from", (int, float), line), need(r, "to", (int, float), line))
            self.bot_walls.append(entry)
        elif event == "outcome":
            result = need(r, "result", str, line)
            if result not in ("pass", "hit"):
                raise BadLine(f"line {line}: 'result' must be \"pass\" or \"hit\", got {json.dumps(result)}")
            for entry in reversed(self.bot_walls):
                if entry["level"] == level and entry["index"] == index:
                    entry["result"] = result
                    break
        else:
            raise BadLine(f"line {line}: unknown autoplay event '{event}'")

    def text(self):
        out = []
        completed = sum(1 for lv in self.levels if lv["ending"] == "completed")
        failed = sum(1 for lv in self.levels if lv["ending"] == "failed")
        unfinished = len(self.levels) - completed - failed
        out.append(f"levels played: {len(self.levels)} ({completed} completed, {failed} failed, "
                   f"{unfinished} unfinished); setups that failed: {self.setup_failures}")
        out.append(f"passes: {self.passes}, hits: {self.hits}")
        for number, lv in enumerate(self.levels, 1):
            passes = f"{lv['passes']} pass" + ("" if lv["passes"] == 1 else "es")
            if lv["ending"] is None:
                out.append(f"level {number} {lv['name']}: unfinished (started at {lv['start']:.2f} s), {passes}")
                continue
            seconds = lv["end"] - lv["start"]
            verb = "completed in" if lv["ending"] == "completed" else "failed after"
            hit = f", hit {lv['hit']}" if lv["hit"] else ""
            out.append(f"level {number} {lv['name']}: {verb} {seconds:.2f} s, {passes}{hit}")
        if self.bot_walls:
            out.append("bot windows:")
            for entry in self.bot_walls:
                window = f"{entry['window'][0]:.3f}-{entry['window'][1]:.3f}" if entry["window"] else "no window"
                result = entry["result"] or "not reached"
                out.append(f"  {entry['level']} wall {entry['index']} {entry['wall']}: {window}, {result}")
            bot_passes = sum(1 for e in self.bot_walls if e["result"] == "pass")
            bot_hits = sum(1 for e in self.bot_walls if e["result"] == "hit")
            out.append(f"bot outcomes: {bot_passes} pass" + ("" if bot_passes == 1 else "es") +
                       f", {bot_hits} hit" + ("" if bot_hits == 1 else "s"))
        return "\n".join(out) + "\n"


def summarise(lines):
    summary = Summary()
    handlers = {"level": summary.level_record, "pass": summary.pass_record, "hit": summary.hit_record,
                "autoplay": summary.autoplay_record}
    for number, text in enumerate(lines, 1):
        if not text.strip():
            continue
        try:
            record = json.loads(text)
        except json.JSONDecodeError as e:
            raise BadLine(f"line {number}: not a JSON object ({e.msg} at column {e.colno})")
        if not isinstance(record, dict):
            raise BadLine(f"line {number}: not a JSON object, got {json.dumps(record)}")
        kind = record.get("kind")
        if not isinstance(kind, str):
            raise BadLine(f"line {number}: a record without a 'kind'")
        if kind in handlers:
            need(record, "frame", int, number)
            need(record, "time", (int, float), number)
            handlers[kind](record, number)
    return summary.text()


def main(argv):
    if len(argv) != 2 or argv[1] in ("-h", "--help"):
        sys.stderr.write("usage: events_summary.py FILE (the --events file of a run)\n")
        return 2
    path = argv[1]
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
    except (OSError, UnicodeDecodeError) as e:
        sys.stderr.write(f"events_summary: {path}: cannot be read: {e}\n")
        return 2
    try:
        sys.stdout.write(summarise(lines))
    except BadLine as e:
        sys.stderr.write(f"events_summary: {path}: {e}\n")
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
