"""Ctrl-C while the GIL is released stops a long operation: KeyboardInterrupt
is raised and nothing is written."""

import os
import queue
import signal
import threading

import pytest

import quorvel


@pytest.fixture(scope="module")
def big_file(run_sbm, tmp_path_factory):
    path = tmp_path_factory.mktemp("big") / "big.sbm"
    run_sbm("generate", "sphere", path, "--size", "200")
    return path


def interrupt_after_first_report():
    """A progress callable that runs no Python code (SimpleQueue.put), and a
    thread that sends SIGINT to the main thread once it has heard a report:
    the signal arrives while the operation runs with the GIL released."""
    reports = queue.SimpleQueue()
    main = threading.main_thread().ident

    def send():
        reports.get()
        signal.pthread_kill(main, signal.SIGINT)

    sender = threading.Thread(target=send)
    sender.start()
    return reports.put, sender


@pytest.mark.parametrize("keywords", [{}, {"tangents": True}, {"cage_out": "cage.glb"}], ids=["plain", "tangents", "cage"])
def test_ctrl_c_stops_convert_and_writes_nothing(big_file, tmp_path, keywords):
    assert signal.getsignal(signal.SIGINT) is signal.default_int_handler
    progress, sender = interrupt_after_first_report()
    keywords = {k: tmp_path / v if k == "cage_out" else v for k, v in keywords.items()}
    try:
        with pytest.raises(KeyboardInterrupt):
            quorvel.convert(big_file, tmp_path / "out.glb", progress=progress, **keywords)
    finally:
        sender.join()
    assert os.listdir(tmp_path) == []
    # The module is usable after it: the same conversion runs to the end.
    quorvel.convert(big_file, tmp_path / "out.glb", **keywords)
    assert (tmp_path / "out.glb").stat().st_size > 0


def test_ctrl_c_from_the_progress_callable(big_file, tmp_path):
    def progress(text, percent):
        signal.raise_signal(signal.SIGINT)

    with pytest.raises(KeyboardInterrupt):
        quorvel.read(big_file, progress=progress)
    with pytest.raises(KeyboardInterrupt):
        quorvel.convert(big_file, tmp_path / "out.obj", progress=progress)
    assert os.listdir(tmp_path) == []
