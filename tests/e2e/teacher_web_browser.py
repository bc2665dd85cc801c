#!/usr/bin/env python3
"""The teacher's web page in a real browser (headless Chromium through Selenium), against the
real classroom server on the English demo course, with a learner played by the program's own
protocol client (classroom_learner).

The teacher logs in, adds a learner (the page shows the password once), an open exercise with
a picture and a lesson built from the course, and assigns the lesson to the class. The learner
logs in, gets the lesson, sends a result and an open answer. The teacher then finds the score
on the overview and on the learner's page, the answer in the inbox, and both in the CSV
exports. A learner named like a script is shown as text. Screenshots at 1280 and 390 pixels
wide go to the screenshots folder.

usage: teacher_web_browser.py SERVER LEARNER_TOOL COURSE_DIR SCREENSHOT_DIR
"""

import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time
import urllib.request
import zlib

from selenium import webdriver
from selenium.common.exceptions import NoAlertPresentException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support import expected_conditions
from selenium.webdriver.support.ui import Select, WebDriverWait

TEACHER, TEACHER_PASSWORD = "Nowak", "Nauczyciel-2026"
LEARNER = "Ala Kowalska"
ANSWER = "Mój pokój jest mały.\nMam biurko i łóżko."


def free_ports(count):
    """Ports free now, all different: each socket stays bound until every port is chosen."""
    sockets = [socket.socket() for _ in range(count)]
    try:
        for s in sockets:
            s.bind(("127.0.0.1", 0))
        return [s.getsockname()[1] for s in sockets]
    finally:
        for s in sockets:
            s.close()


def png(width, height, rgb):
    """A plain picture, written by hand so that the test needs no imaging library."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\x00" + bytes(rgb) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


class Check:
    def __init__(self):
        self.failures = []

    def that(self, condition, what):
        print(("ok   " if condition else "FAIL ") + what, flush=True)
        if not condition:
            self.failures.append(what)


def main():
    server, learner_tool, course, shots = sys.argv[1:5]
    os.makedirs(shots, exist_ok=True)
    work = tempfile.mkdtemp(prefix="vandorel-web-")
    database = os.path.join(work, "classroom.sqlite")
    password_file = os.path.join(work, "teacher-password")
    with open(password_file, "w") as f:
        f.write(TEACHER_PASSWORD + "\n")

    def admin(*args):
        subprocess.run([server, "admin", *args, "--database", database], check=True,
                       stdout=subprocess.DEVNULL)

    admin("class", "add", "3A")
    admin("teacher", "add", TEACHER, "--class", "3A", "--password-file", password_file)

    classroom_port, web_port = free_ports(2)
    log_path = os.path.join(work, "server.log")
    log = open(log_path, "w")
    process = subprocess.Popen([server, "--listen", f"127.0.0.1:{classroom_port}",
                                "--web", f"127.0.0.1:{web_port}", "--course", course,
                                "--database", database], stdout=log, stderr=log)
    base = f"http://127.0.0.1:{web_port}"
    check = Check()
    driver = None
    try:
        for _ in range(100):
            if "teacher's web page on" in open(log_path).read():
                break
            time.sleep(0.1)
        else:
            raise RuntimeError("the server did not start:\n" + open(log_path).read())

        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for argument in ("--headless=new", "--disable-gpu", "--disable-dev-shm-usage",
                         "--window-size=1280,900", "--lang=pl"):
            options.add_argument(argument)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")  # Chromium's sandbox refuses to run as root
        driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        driver.set_page_load_timeout(30)

        def open_page(path):
            driver.get(base + path)

        def fill(field_id, text):
            element = driver.find_element(By.ID, field_id)
            element.clear()
            element.send_keys(text)

        def submit(form_action):
            # The next page has loaded once the old one is gone.
            old = driver.find_element(By.TAG_NAME, "html")
            driver.find_element(By.CSS_SELECTOR, f"form[action='{form_action}'] button").click()
            WebDriverWait(driver, 20).until(expected_conditions.staleness_of(old))

        def shoot(name):
            for width in (1280, 390):
                driver.set_window_size(width, 900)
                height = driver.execute_script("return document.documentElement.scrollHeight")
                driver.set_window_size(width, min(max(height + 140, 600), 4000))
                path = os.path.join(shots, f"web_{name}_{width}.png")
                driver.save_screenshot(path)
            driver.set_window_size(1280, 900)

        # A page without a session leads to the login.
        open_page("/lessons")
        check.that(driver.current_url.endswith("/login"), "without a session the page asks for a login")

        fill("user", TEACHER)
        fill("password", TEACHER_PASSWORD)
        submit("/login")
        check.that(TEACHER in driver.find_element(By.CSS_SELECTOR, ".who").text, "the teacher is logged in")

        # A learner; the page shows the generated password once.
        open_page("/learners")
        fill("learner_name", LEARNER)
        submit("/learners/add")
        learner_password = driver.find_element(By.CSS_SELECTOR, ".password").text
        check.that(len(learner_password) == 12, "the new learner's password is shown")
        learner_password_file = os.path.join(work, "learner-password")
        with open(learner_password_file, "w") as f:
            f.write(learner_password + "\n")

        # A name that is a script stays text: no dialog opens, and the page shows the name.
        fill("learner_name", "<script>alert(1)</script>")
        submit("/learners/add")
        try:
            driver.switch_to.alert
            check.that(False, "a learner named like a script runs nothing")
        except NoAlertPresentException:
            check.that(True, "a learner named like a script runs nothing")
        check.that("<script>alert(1)</script>" in driver.find_element(By.TAG_NAME, "main").text,
                   "the script's name is shown as text")

        # An open exercise with a picture.
        open_page("/open")
        fill("number", "2001")
        fill("title", "Mój pokój")
        fill("task", "Opisz swój pokój w dwóch zdaniach.")
        picture = os.path.join(work, "pokoj.png")
        with open(picture, "wb") as f:
            f.write(png(120, 80, (70, 130, 180)))
        driver.find_element(By.ID, "picture").send_keys(picture)
        submit("/open/add")
        check.that("Mój pokój" in driver.page_source, "the open exercise is listed")
        width = driver.execute_script(
            "return document.querySelector('img[src=\"/open/picture?number=2001\"]').naturalWidth")
        check.that(width == 120, "its picture comes back from the server")

        # A lesson from the course: the first text's first exercise and the open exercise.
        open_page("/lessons")
        fill("code", "T1")
        fill("name", "Tydzień pierwszy")
        first = driver.find_element(By.CSS_SELECTOR, "input[name='ref'][value='1']")
        first.find_element(By.XPATH, "ancestor::details/summary").click()
        first_label = first.find_element(By.XPATH, "..").text.strip()
        first.click()
        server_open = driver.find_element(By.CSS_SELECTOR, "input[name='ref'][value='2001']")
        server_open.find_element(By.XPATH, "ancestor::details/summary").click()
        server_open.click()
        shoot("lesson_builder")
        submit("/lessons/add")
        check.that("Tydzień pierwszy" in driver.page_source, f"the lesson is built ({first_label})")

        open_page("/assignments")
        Select(driver.find_element(By.ID, "lesson")).select_by_visible_text("T1 – Tydzień pierwszy")
        Select(driver.find_element(By.ID, "target")).select_by_value(
            driver.find_element(By.CSS_SELECTOR, "#target option[value^='class:']").get_attribute("value"))
        driver.find_element(By.ID, "at_once").click()
        submit("/assignments/add")
        check.that("Tydzień pierwszy" in driver.find_element(By.TAG_NAME, "table").text,
                   "the lesson is assigned to the class")

        # The learner, through the program's own protocol client. The lesson's first exercise
        # (ref 1) is the course's first results record: tek_1's multiple choice, slot 1.
        learner_dir = os.path.join(work, "learner")
        os.makedirs(learner_dir)
        played = subprocess.run(
            [learner_tool, "--port", str(classroom_port), "--user", LEARNER.lower(),
             "--password-file", learner_password_file, "--learner-dir", learner_dir,
             "login", "lessons", "result", "tek_1", "40", "1", "85", "answer", "2001", ANSWER],
            capture_output=True, text=True, timeout=60)
        print(played.stdout, played.stderr, flush=True)
        check.that(played.returncode == 0, "the learner logs in, gets the lesson and sends work")
        check.that("lesson 1 T1 Tydzień pierwszy 2" in played.stdout, "the learner got the lesson")

        # The teacher sees the result and the answer.
        open_page("/")
        overview = driver.find_element(By.TAG_NAME, "table").text
        check.that(LEARNER in overview and "85%" in overview, "the overview shows the score")
        shoot("overview")
        driver.find_element(By.LINK_TEXT, LEARNER).click()
        check.that("85%" in driver.find_element(By.TAG_NAME, "table").text, "the learner's page lists the result")
        check.that(len(driver.find_elements(By.CSS_SELECTOR, "svg.chart circle")) == 1, "the chart has the score")
        shoot("learner")

        open_page("/open/answers?exercise=2001")
        inbox = driver.find_element(By.TAG_NAME, "main").text
        check.that("Mój pokój jest mały." in inbox and "Mam biurko i łóżko." in inbox, "the inbox holds the answer")
        shoot("inbox")
        submit("/open/read")
        check.that(len(driver.find_elements(By.CSS_SELECTOR, "form[action='/open/read']")) == 0,
                   "the answer is marked read")

        # The exports, with the browser's session.
        session = driver.get_cookie("vandorel_session")["value"]

        def download(path):
            request = urllib.request.Request(base + path, headers={"Cookie": f"vandorel_session={session}"})
            with urllib.request.urlopen(request, timeout=30) as response:
                return response.read().decode("utf-8")

        results_csv = download("/export/results.csv?class=1")
        check.that(any(line.startswith(f"{LEARNER},3A,lwa2_55,") and ",85,1,yes," in line
                       for line in results_csv.splitlines()), "the results export holds the result")
        answers_csv = download("/export/answers.csv?exercise=2001")
        check.that(LEARNER in answers_csv and "Mam biurko i łóżko." in answers_csv,
                   "the answers export holds the answer")

        # English, for the second language.
        open_page("/language?to=en")
        check.that("Class overview" in driver.find_element(By.TAG_NAME, "h1").text, "the pages come in English")
    except Exception:
        if driver is not None:
            driver.save_screenshot(os.path.join(shots, "web_failure.png"))
            print("the page at the failure (" + driver.current_url + "):\n" + driver.page_source[:4000])
        print("server log:\n" + open(log_path).read())
        raise
    finally:
        if driver is not None:
            driver.quit()
        process.terminate()
        process.wait(timeout=20)
        log.close()
    if check.failures:
        print("server log:\n" + open(log_path).read())
        print(f"{len(check.failures)} check(s) failed")
        return 1
    shutil.rmtree(work)
    print("all checks passed; screenshots in " + shots)
    return 0


if __name__ == "__main__":
    sys.exit(main())
